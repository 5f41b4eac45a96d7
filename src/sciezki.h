// The run's fixed facts, in one place for the program, its tests and its
// benchmarks: the two paths, relative to the working directory, and how many
// numbers are read.
#pragma once

inline constexpr const char* sciezkaDanych = "../../rqo2021/Dane_PR2s/PR2s/dane.txt";
inline constexpr const char* sciezkaWyniku = "wyniki4_2.txt";
inline constexpr int ileLiczb = 5000;
