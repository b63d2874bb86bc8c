// Compiled only for the precompiled header the test executables share (see
// tests/CMakeLists.txt); it defines nothing, the main comes from test_main.
