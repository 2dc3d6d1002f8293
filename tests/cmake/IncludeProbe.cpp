// One case of tests/cmake/CMakeLists.txt: the header the case names, included as a source of
// a library that links the case's library would include it.
#include HL_PROBE_HEADER
