// What --help and --version print.
#pragma once

#include <string>

std::string UsageText();
// "mirrowen2 2.2.0.2"
std::string VersionText();
