/*
 * Runs one label print as a straight sequence in which each step can end it: choose a layout, load
 * and check it, ask for the start position, fetch the labels, check their barcodes, preview. The
 * request carries the chosen index back to the caller, and the chooser is kept between runs while
 * everything else lives for one run.
 */
#include "office/products/labels/labelprinting.h"

#include "common/dialogs/waitclass.h"
#include "office/products/labels/customlabel.h"
#include "office/products/labels/labeldialogs.h"
#include "office/products/labels/labelmessages.h"
#include "office/products/labels/labeltemplate.h"
#include "platform/files/paths.h"
#include "platform/messages/messages.h"
#include "platform/report/reportpreview.h"

#include <QFile>

#include <exception>

namespace Labels {

namespace {

// The form may name fewer PLUs than it counts: with 12 refused and 10 named the text ends in " and
// 2 more".
QString refusedText(const TFormTemplate &form)
{
    QString text = QStringLiteral("No barcode could be printed for PLU: ") + form.refusedPlus().join(QStringLiteral(", "));
    const int more = form.refusedCount() - int(form.refusedPlus().size());
    if (more > 0)
        text += QStringLiteral(" and %1 more").arg(more);
    return text;
}

} // namespace

// Defined here because the header only declares TFormCustom, and unique_ptr needs the full type to
// delete it.
LabelPrintRun::LabelPrintRun() = default;
LabelPrintRun::~LabelPrintRun() = default;

bool LabelPrintRun::run(LabelPrintRequest &request, const std::function<void(int customLabelIndex)> &chosen,
                        const std::function<std::unique_ptr<LabelSource>()> &makeLabels, QWidget *parent)
{
    // Owned here and so made without a parent window, which would delete it a second time.
    if (!m_chooser)
        m_chooser = std::make_unique<TFormCustom>();
    TFormCustom &chooser = *m_chooser;
    chooser.LoadLabelList(request.labelsFolder);
    // Loading has just cleared the selection. Index 0 is not preselected, and an index past the
    // end of a list that has become shorter is ignored.
    if (request.customLabelIndex > 0 && request.customLabelIndex < chooser.FileCount())
        chooser.SelectFile(request.customLabelIndex);
    if (!chooser.Execute())
        return false;
    const QString fileName = chooser.SelectedFile();
    request.customLabelIndex = chooser.SelectedIndex();
    // Called before the layout is checked, so the caller learns the choice even when the layout is
    // then refused. It is outside the try block, so an exception from it reaches the caller.
    if (chosen)
        chosen(request.customLabelIndex);

    try {
        // A layout that has gone keeps the defaults, which cannot print: refused below.
        TFCustomLabel layout;
        const QString path = Paths::join(request.labelsFolder, fileName);
        if (QFile::exists(path))
            layout.LoadFromFile(path);
        const QString fault = layout.PrintFault();
        if (!fault.isEmpty()) {
            showFailure(QStringLiteral("The label layout %1 cannot be printed: %2.").arg(fileName, fault));
            return false;
        }

        LabelPrintSettings settings;
        settings.labelsFolder = request.labelsFolder;
        settings.imagesFolder = request.imagesFolder;
        settings.picturesOn = request.picturesOn;
        settings.showPrice = request.showPrice;
        // Custom paper skips the question and leaves startLabel at its default. The dialog's
        // result is not needed, as only OK closes it.
        if (!layout.IsCustomPaper()) {
            TFormStartLabel startLabel(parent);
            startLabel.Reset();
            Dialogs::exec(startLabel);
            settings.startLabel = startLabel.StartLabel();
        }

        TWaitClass wait;
        wait.Show(QStringLiteral("Please wait..."));
        std::unique_ptr<LabelSource> labels = makeLabels ? makeLabels() : nullptr;
        // No source ends the run without a message, unlike an exception, which is shown by the
        // handlers below.
        if (!labels) {
            wait.Close();
            return false;
        }
        // The layout, settings and labels are declared before the form, and the form before the
        // preview, so each outlives what is built on it.
        TFormTemplate form(layout, settings, *labels);
        // The PLUs without a barcode are named first; the pages are laid out as they are shown
        // or printed, never all at once.
        form.checkBarcodes();
        // The busy window is closed before the message, which waits for the user, and shown again
        // while the preview is built.
        wait.Close();
        if (form.refusedCount() > 0)
            showMessage(refusedText(form));
        wait.Show(QStringLiteral("Please wait..."));
        ReportPreview preview(form.QuickRepTicket(), parent);
        preview.setFailureHandler([](const QString &message) { showFailure(QStringLiteral("The labels could not be printed: ") + message); });
        wait.Close();
        Dialogs::exec(preview);
        // True means that the preview was shown, whether or not anything was printed from it.
        return true;
    } catch (const std::exception &error) {
        showFailure(QStringLiteral("The labels could not be printed: ") + QString::fromLocal8Bit(error.what()));
    } catch (...) {
        showFailure(QStringLiteral("The labels could not be printed."));
    }
    return false;
}

} // namespace Labels
