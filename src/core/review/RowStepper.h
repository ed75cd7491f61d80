#pragma once

namespace quillby::RowStepper {

struct Found
{
    int row = 0;          // 0 when no row matches
    bool wrapped = false; // the search passed an end of the job and went on from the other
};

// The next row after `from` (or before it, going back) that matches, among rows 1..count,
// going round at the ends. `from` itself comes last, so that a single match is found again.
template<typename Matches>
Found next(int from, int count, bool forward, Matches&& matches)
{
    if (count <= 0)
        return {};
    if (from < 1 || from > count)
        from = forward ? 0 : count + 1;
    for (int step = 1; step <= count; ++step) {
        int row = forward ? from + step : from - step;
        bool wrapped = false;
        if (row > count) {
            row -= count;
            wrapped = true;
        } else if (row < 1) {
            row += count;
            wrapped = true;
        }
        if (matches(row))
            return {row, wrapped};
    }
    return {};
}

} // namespace quillby::RowStepper
