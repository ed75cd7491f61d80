#pragma once

namespace quillby {

// Which rows a check outside the review's own found something in, so that filters and moves
// may ask it without knowing the check.
class FlaggedRows
{
public:
    virtual bool has(int row) const = 0;

protected:
    ~FlaggedRows() = default;
};

} // namespace quillby
