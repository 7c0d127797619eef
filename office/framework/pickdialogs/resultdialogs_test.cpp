/*
 * Tests the product results grid, the document results grid in its two builds, and the details
 * dialog of one product. Rows are filled by hand, through cells or a small DbFields subclass, and
 * pictures are written to temporary folders. Painting is checked by grabbing the grid's viewport
 * and reading single pixels, modal answers by scripts run while the dialog is open. Grid rows
 * count from 1 below header row 0, but the Qt model's rows count from 0, so model indexes here are
 * one less.
 */
#include "office/framework/dmdb.h"
#include "office/framework/pickdialogs/formproduct.h"
#include "office/framework/pickdialogs/formreturnssearchresults.h"
#include "office/framework/pickdialogs/formsearchresults.h"
#include "platform/db/dbfields.h"
#include "platform/messages/messages.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

using Office::TFormSearchResults;

// One PRODUCTS row without a database.
class ProductRow : public DbFields
{
public:
    // Names and values are appended in step, so an index means the same field in both lists.
    explicit ProductRow(const QList<QPair<QString, QVariant>> &values)
    {
        QStringList names;
        for (const auto &value : values) {
            names.append(value.first);
            m_values.append(value.second);
        }
        setFieldNames(names);
    }

protected:
    // QList::value gives an invalid QVariant for an index out of range instead of asserting.
    QVariant valueAt(int index) const override { return m_values.value(index); }

private:
    QVariantList m_values;
};

// Returns void because ASSERT_TRUE needs that; a failed save ends this helper, not the calling
// test.
void writePicture(const QString &path, const QColor &colour)
{
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(path, "JPG"));
}

// Two products: 0000000101 has a red picture saved in lower case, 0000000102 none.
void fillTwoProducts(Office::TFormSearchResults &form, const QString &imagesPath)
{
    form.ImagesPath = imagesPath;
    // The header row and two products.
    form.SetRowCount(3);
    const QStringList first = {"", "VELLOW", "0000000101", "SK1", "RED SHIRT", "SHIRTS", "MEN", "VL", "19.99"};
    const QStringList second = {"", "VELLOW", "0000000102", "SK2", "BLUE SHIRT", "SHIRTS", "MEN", "VL", "21.00"};
    // Both lists follow the order of the Column enum, so the column number indexes them directly.
    // Entry 0 is the picture column and has no text.
    for (int column = 0; column < Office::TFormSearchResults::ColumnCount; ++column) {
        form.SetCell(column, 1, first[column]);
        form.SetCell(column, 2, second[column]);
    }
    form.PanelFound->setText("2");
    form.SetRow(1);
}

// Takes a grid row, so row 1 is model row 0; dx and dy count from the cell's top left corner.
// visualRect is in viewport coordinates and fits the image grabbed from the viewport, as long as
// the device pixel ratio is 1.
QColor pixelAt(QTableView *grid, int column, int row, int dx, int dy)
{
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, column));
    const QImage image = grid->viewport()->grab().toImage();
    return image.pixelColor(cell.left() + dx, cell.top() + dy);
}

// JPEG is lossy, so pure red may come back slightly changed and an exact comparison could fail.
// White has a high red value too, but its green and blue rule it out.
bool isRed(const QColor &colour)
{
    return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
}

// Shows the dialog through the modal seam and lets the script act on it.
int showWith(QDialog &form, const std::function<void()> &script)
{
    // The result is read right after the script, so the script itself has to end the dialog with a
    // click, a signal or reject().
    ScriptedMessages messages;
    messages.handleNextDialog([&](QDialog &) {
        script();
        return form.result();
    });
    return Dialogs::exec(form);
}

TEST(ProductResults, ShowsEachPictureFoundIgnoringCaseAndLeavesOthersToTheGrid)
{
    QTemporaryDir images;
    writePicture(images.filePath("0000000101.jpg"), Qt::red);
    Office::TFormSearchResults form;
    fillTwoProducts(form, images.path() + "/");
    form.resize(1000, 400);
    form.show();

    // The file was saved as .jpg, and the path returned has to carry the name as it is on disk,
    // not the .JPG that is looked for.
    EXPECT_EQ(form.PictureFile(1), images.path() + "/0000000101.jpg");
    EXPECT_TRUE(form.PictureFile(2).isEmpty());
    EXPECT_TRUE(isRed(pixelAt(form.StringGridRes, 0, 1, 30, 30)));
    // The same spot one row down, where the product has no picture.
    EXPECT_FALSE(isRed(pixelAt(form.StringGridRes, 0, 2, 30, 30)));
    // The row without a picture is still selectable.
    form.SetRow(2);
    EXPECT_EQ(form.SelectedPLU(), "0000000102");
}

TEST(ProductResults, OnlyTheCurrentRowIsBlue)
{
    Office::TFormSearchResults form;
    // This folder isn't expected to exist, so no picture covers the row colours being sampled.
    fillTwoProducts(form, "/no/pictures/");
    form.resize(1000, 400);
    form.show();
    // Three pixels in from the corner, to read the background rather than the text.
    EXPECT_EQ(pixelAt(form.StringGridRes, 1, 1, 3, 3), QColor(Qt::blue));
    EXPECT_EQ(pixelAt(form.StringGridRes, 1, 2, 3, 3), QColor(Qt::white));
    form.SetRow(2);
    EXPECT_EQ(pixelAt(form.StringGridRes, 1, 1, 3, 3), QColor(Qt::white));
    // Another column than before, so the blue is checked beyond a single cell.
    EXPECT_EQ(pixelAt(form.StringGridRes, 4, 2, 3, 3), QColor(Qt::blue));
}

TEST(ProductResults, ADoubleClickOnAnyRowOrTheHeaderMeansOK)
{
    struct Case
    {
        const char *name;
        int row;  // 0: the header row
    };
    for (const Case &c : {Case{"FirstRow", 1}, Case{"SecondRow", 2}, Case{"Header", 0}}) {
        SCOPED_TRACE(c.name);
        Office::TFormSearchResults form;
        fillTwoProducts(form, "/no/pictures/");
        const int result = showWith(form, [&] {
            if (c.row == 0) {
                // The signal is emitted directly, which tests its connection to OK without working
                // out mouse positions.
                emit form.StringGridRes->horizontalHeader()->sectionDoubleClicked(3);
            } else {
                // Emitting doubleClicked doesn't move the current row as a real click would, and
                // the pick is read from the current row, so it is set first.
                form.SetRow(c.row);
                emit form.StringGridRes->doubleClicked(form.Grid().index(c.row - 1, 4));
            }
        });
        EXPECT_EQ(result, QDialog::Accepted);
        // The header case sets no row, so the pick stays on row 1, where fillTwoProducts put it.
        EXPECT_EQ(form.SelectedPLU(), c.row == 2 ? "0000000102" : "0000000101");
    }
}

TEST(ProductResults, CancelAndEscapeAnswerCancel)
{
    Office::TFormSearchResults form;
    fillTwoProducts(form, "/no/pictures/");
    EXPECT_EQ(showWith(form, [&] { form.BitBtnCancel->click(); }), QDialog::Rejected);
    // QDialog calls reject() for the Escape key, so no key event is needed.
    EXPECT_EQ(showWith(form, [&] { form.reject(); }), QDialog::Rejected);
    EXPECT_EQ(form.windowTitle(), "Search Results");
    EXPECT_EQ(form.PanelTop->text(), "Search Results");
    EXPECT_EQ(form.StringGridRes->verticalHeader()->defaultSectionSize(), 70);
}

TEST(DocumentResults, EachBuildHasItsColumnsAndADoubleClickMeansOK)
{
    struct Case
    {
        TFormReturnsSearchResults::Build build;
        int columns;
        int width;
    };
    // The two builds differ in the number of columns and their default width; the rest of the loop
    // expects the same of both.
    for (const Case &c : {Case{TFormReturnsSearchResults::Build::Orders, 13, 74},
                          Case{TFormReturnsSearchResults::Build::Returns, 10, 96}}) {
        TFormReturnsSearchResults form(c.build);
        EXPECT_EQ(form.Grid().ColCount(), c.columns);
        EXPECT_EQ(form.StringGrid1->horizontalHeader()->defaultSectionSize(), c.width);
        // The totals must read 0 before anything has been filled in.
        for (QLabel *panel : {form.PanelFound, form.PanelTotalQty, form.PanelTotalCost, form.PanelTotalRetail})
            EXPECT_EQ(panel->text(), "0");
        form.SetRowCount(3);
        form.SetCell(0, 0, "Order No");
        form.SetCell(0, 1, "100001");
        form.SetCell(0, 2, "100002");
        EXPECT_EQ(showWith(form, [&] {
                      form.SetRow(2);
                      // Model row 1 is grid row 2, the line with 100002.
                      emit form.StringGrid1->doubleClicked(form.Grid().index(1, 0));
                  }),
                  QDialog::Accepted);
        EXPECT_EQ(form.Cell(0, form.Row()), "100002");
        EXPECT_EQ(showWith(form, [&] { form.BitBtn2->click(); }), QDialog::Rejected);
    }
}

class ProductDetails : public ::testing::Test
{
protected:
    // The prices and the VAT rate come as text with one, three and no decimals, so the tests can
    // see them brought to two.
    ProductRow row{{{"SUPPLIER_NAME", "VELLOW"},
                    {"PLU", "0000000101"},
                    {"SKU", "SK1"},
                    {"DESCRIPTION", "RED SHIRT"},
                    {"SERIAL_NO", "S-9"},
                    {"EXTERNAL_BARCODE", "5012345678900"},
                    {"CATEGORY_NAME", "SHIRTS"},
                    {"DEPARTMENT_NAME", "MEN"},
                    {"BRANDLABEL_NAME", "VL"},
                    {"COMMENTS", "Cotton"},
                    {"CURRENT_COST_PRICE", "7.5"},
                    {"RETAIL_PRICE", "19.999"},
                    {"VAT_RATE", "20"}}};
    // The tests switch pictures on and off through its Settings. gtest builds a new fixture for
    // each test, so each starts with an empty images folder.
    Office::TDMDB dataModule;
    QTemporaryDir images;
};

TEST_F(ProductDetails, ShowsTheProductAndItsPictureWhenPicturesAreOn)
{
    writePicture(images.filePath("0000000101.jpg"), Qt::red);
    dataModule.Settings->LOUseImages = true;
    TFormProduct form;
    form.Fill(row, images.path() + "/");
    EXPECT_EQ(form.EditSupplier->text(), "VELLOW");
    EXPECT_EQ(form.EditPLU->text(), "0000000101");
    EXPECT_EQ(form.EditSKU->text(), "SK1");
    EXPECT_EQ(form.EditDescription->text(), "RED SHIRT");
    EXPECT_EQ(form.EditSerialNo->text(), "S-9");
    EXPECT_EQ(form.EditExternalBarcode->text(), "5012345678900");
    EXPECT_EQ(form.EditCategory->text(), "SHIRTS");
    EXPECT_EQ(form.EditDepartment->text(), "MEN");
    EXPECT_EQ(form.EditBrand->text(), "VL");
    EXPECT_EQ(form.MemoComments->toPlainText(), "Cotton");
    EXPECT_EQ(form.EditCostPrice->text(), "7.50");
    // 19.999 is rounded to two decimals, not cut to 19.99.
    EXPECT_EQ(form.EditRetailPrice->text(), "20.00");
    EXPECT_EQ(form.EditVATRate->text(), "20.00");
    // isHidden, not isVisible: the dialog hasn't been shown yet, and isVisible is false for
    // children of a hidden window.
    EXPECT_FALSE(form.Image1->isHidden());
    EXPECT_TRUE(form.EditPLU->isReadOnly());
    // This button closes the dialog with Rejected, so the result can't be read as a product having
    // been picked.
    EXPECT_EQ(showWith(form, [&] { form.BitBtn1->click(); }), QDialog::Rejected);
}

TEST_F(ProductDetails, WithoutAPictureOrWithPicturesOffShowsNoImage)
{
    TFormProduct form;
    dataModule.Settings->LOUseImages = true;
    form.Fill(row, images.path() + "/");  // no file
    EXPECT_TRUE(form.Image1->isHidden());
    EXPECT_EQ(form.PanelImage->text(), "No Image Available");

    // Now the file exists, so the setting alone has to keep the image hidden. The form is filled a
    // second time, which shows that Fill reads the setting on each call.
    writePicture(images.filePath("0000000101.JPG"), Qt::red);
    dataModule.Settings->LOUseImages = false;
    form.Fill(row, images.path() + "/");
    EXPECT_TRUE(form.Image1->isHidden());
}

} // namespace
