# Adds the benchmark targets to a build of the project without the project's
# own lists naming them. scripts/bench passes this file as
# CMAKE_PROJECT_Mirrowen2_INCLUDE (not CMAKE_PROJECT_INCLUDE, which would also
# run in find_package's test projects), and bench/CMakeLists.txt is read once
# the top-level list has defined every target: a deferred call may include a
# file but not add a directory, and reads its arguments when it runs.
set(MIRROWEN2_BENCH_LIST "${CMAKE_CURRENT_LIST_DIR}/CMakeLists.txt")
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL include "${MIRROWEN2_BENCH_LIST}")
