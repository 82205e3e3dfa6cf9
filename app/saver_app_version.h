#pragma once

#include <string>

// The version text shown to the user: spaces dropped, commas turned to dots,
// so "2, 2, 0, 2" reads "2.2.0.2".
std::string ProductVersionText(const std::string& stored);
