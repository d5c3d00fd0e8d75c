// The unit that the test programs' precompiled header is made for
// (tests/CMakeLists.txt): the header is all it holds.
