#pragma once

// Two ways of counting the nine labels. The window's position buttons count
// down each column (button i is column i / 3, row i % 3: 0 top left, 1 middle
// left, 2 bottom left, 3 top centre ...); the sheet counts in reading order
// (label i is row i / 3, column i % 3: 0 top left, 1 top centre, 2 top right,
// 3 middle left ...). Each turns the row and the column around, so each is its
// own inverse; they keep two names so a call says which way it goes.

namespace quillet {

// The sheet's label (reading order) that position button `position` chooses.
constexpr int sheetLabelOfPosition(int position) { return position % 3 * 3 + position / 3; }

// The position button that chooses the sheet's label `label` (reading order).
constexpr int positionOfSheetLabel(int label) { return label % 3 * 3 + label / 3; }

} // namespace quillet
