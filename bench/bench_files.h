// What the benchmarks share: the files they time the programs on, and
// the median they report.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace zp::bench {

// The median of the figures; of an even number, the mean of the middle two.
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A file just written is still being written back while the first run
// reads it; it goes to the disk before any run. False when it could not
// be written whole.
inline bool Settle(std::FILE* out)
{
    const bool written = std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
    return std::fclose(out) == 0 && written;
}

// Lines of 38 bytes each, newline included, numbered from 1.
inline bool WriteLines(const std::string& path, long lines)
{
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr)
        return false;
    for (long i = 1; i <= lines; ++i)
        std::fprintf(out, "entry %07ld of the list, some words\n", i);
    return Settle(out);
}

// One line of so many bytes of words, and its newline.
inline bool WriteLongLine(const std::string& path, long long bytes)
{
    const std::string words = "some words of one long line ";
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr)
        return false;
    for (long long written = 0; written < bytes;) {
        const std::size_t part = static_cast<std::size_t>(std::min<long long>(words.size(), bytes - written));
        std::fwrite(words.data(), 1, part, out);
        written += static_cast<long long>(part);
    }
    std::fputc('\n', out);
    return Settle(out);
}

}  // namespace zp::bench
