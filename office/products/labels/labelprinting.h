#pragma once

#include "office/products/labels/labelrow.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace Labels {

struct LabelPrintRequest {
    QString labelsFolder;     // the *.LBL layouts and their backgrounds
    QString imagesFolder;     // product pictures: <first 8 characters of the PLU>.jpg
    bool picturesOn = false;  // the setting LOUseImages
    bool showPrice = false;   // "Show Price" ticked
    int customLabelIndex = 0; // in: the layout to preselect; out: the one chosen
};

// Print from choosing the layout to closing the preview: the chooser, the start-label question
// (not for a "Custom" paper size), the busy window, shaping the label print from the layout and
// the preview, every dialog through the seam. chosen() runs right after OK so the caller saves
// its options; makeLabels() runs once the layout is known and returns the labels in print order.
// False when nothing was previewed (cancelled, a layout that cannot print, an error: each shown
// and logged).
class TFormCustom;

class LabelPrintRun {
public:
    LabelPrintRun();
    ~LabelPrintRun();
    LabelPrintRun(const LabelPrintRun &) = delete;
    LabelPrintRun &operator=(const LabelPrintRun &) = delete;

    bool run(LabelPrintRequest &request, const std::function<void(int customLabelIndex)> &chosen,
             const std::function<std::unique_ptr<LabelSource>()> &makeLabels, QWidget *parent);

private:
    std::unique_ptr<TFormCustom> m_chooser;  // made on the first print and reused
};

} // namespace Labels
