// The list's selection as screen readers read it (inside platform/ui only).
//
// The list view keeps its selection in the list control and leaves Qt's
// selection model empty; Qt's accessibility interface of a table view reads
// that model. While an assistive tool listens, the model is made to hold the
// control's selected rows as ranges of whole rows, and the change is
// announced.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class QAbstractItemView;
class QItemSelectionModel;
class RowStore;

// The runs of selected rows among rows 0..nRows-1, first and last row of
// each, in order, from the selection's words (row r in bit r % 64 of word
// r / 64; missing words hold no selected row). A run of whole words costs
// one step.
std::vector<std::pair<int, int>> SelectedRuns(const std::vector<uint64_t>& words, int nRows);

// Puts rows 0..nRows-1 of rows' selection into pModel (its model's rows and
// columns), replacing what it held, and tells assistive tools that the
// selection within pView changed. Works on the selection's 64-bit words: a
// run of whole words costs one step, and every selected row one range, so
// that selecting all is a single range whatever the count. Nothing is done
// while no assistive tool listens; once one starts, every list view is told
// that its whole selection changed, so that it mirrors it then.
void MirrorSelection(QAbstractItemView* pView, QItemSelectionModel* pModel, const RowStore& rows, int nRows);
