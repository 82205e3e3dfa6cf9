# Adds the benchmark targets to a build of the project without the project's
# own lists naming them: scripts/bench passes this file as CMAKE_PROJECT_INCLUDE,
# and bench/CMakeLists.txt is read once the top-level list has defined every
# target (a deferred call may include a file, not add a directory).
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL include "${CMAKE_CURRENT_LIST_DIR}/CMakeLists.txt")
