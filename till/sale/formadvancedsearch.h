#pragma once

#include "common/forms/keypreview.h"
#include "common/search/conditionbuilder.h"

#include <QList>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QWidget;

namespace Till {

// The till's product search criteria: nine fields and an on-screen keyboard, shown before the
// till searches its local PRODUCTS. It runs no query itself; GetSQL gives the query for the
// criteria typed (the product build's conditions, at most 100 products). Created once and
// reused: ClearOnShow empties the criteria each time it is shown (the PLU field only with
// ClearPLUOnShow), so a caller can fill EditPLU before showing it.
class TFormAdvancedSearch : public KeyPreviewDialog
{
    Q_OBJECT

public:
    static constexpr int RowLimit = 100;

    explicit TFormAdvancedSearch(QWidget *parent = nullptr);

    // The criteria as typed.
    SearchCriteria Criteria() const;
    // " where " the first time after the dialog was shown, then " and ".
    QString WhereOrAnd();
    SearchFilter BuildFilter();
    // The whole query: the product columns the results show, the conditions, supplier name and
    // description order, at most RowLimit rows.
    SearchFilter GetSQL() const;
    static SearchFilter ProductQuery(const SearchCriteria &criteria);

    // Writes text into the active field in place of its selection (or at the caret).
    void KeyIn(const QString &text);
    void PanelKBQClick(QAbstractButton *key);  // every letter, digit and symbol key
    void PanelKBspaceClick();
    void PanelKBbkspClick();
    void PanelKPdelClick();
    void PanelKBtabClick();
    void PanelKBescClick();
    void SpeedButtonYesClick();
    void SpeedButtonNoClick();
    void SpeedButtonCloseClick();

    QLineEdit *ActiveEdit() const { return m_activeEdit; }
    // The PLU criterion the search opens with.
    void SetPLUCriterion(const QString &text);
    // The nine fields in the order of the Tab cycle.
    const QList<QLineEdit *> &Edits() const { return m_edits; }

    bool ClearOnShow = true;
    bool ClearPLUOnShow = false;
    bool JoinStarted = false;
    bool Confirmed = false;

protected:
    void showEvent(QShowEvent *event) override;  // FormShow
    bool FormKeyDown(QKeyEvent *event) override;  // Escape answers No

private:
    QLabel *PanelTop = nullptr;
    QAbstractButton *SpeedButtonClose = nullptr;
    QAbstractButton *SpeedButtonYes = nullptr;
    QAbstractButton *SpeedButtonNo = nullptr;
    QLineEdit *EditPLU = nullptr;
    QLineEdit *EditSupplier = nullptr;
    QLineEdit *EditSKU = nullptr;
    QLineEdit *EditDescription = nullptr;
    QLineEdit *EditCategory = nullptr;
    QLineEdit *EditDepartment = nullptr;
    QLineEdit *EditBrandLabel = nullptr;
    QLineEdit *EditExternalBarcode = nullptr;
    QLineEdit *EditSerialNo = nullptr;
    QWidget *PanelKB = nullptr;
    QList<QAbstractButton *> CharacterKeys;  // letters, digits and symbols
    QAbstractButton *PanelKBspace = nullptr;
    QAbstractButton *PanelKBbksp = nullptr;
    QAbstractButton *PanelKPdel = nullptr;
    QAbstractButton *PanelKBtab = nullptr;
    QAbstractButton *PanelKBesc = nullptr;
    QAbstractButton *PanelKBcaps = nullptr;

    QLineEdit *addField(QWidget *parent, const QString &name, const QString &label);
    QWidget *buildKeyboard();
    QAbstractButton *keyboardKey(QWidget *parent, const QString &name, const QString &caption, int widthInKeys = 1);
    void setActiveEdit(QLineEdit *edit);
    void closeWith(bool confirmed);

    QList<QLineEdit *> m_edits;
    QLineEdit *m_activeEdit = nullptr;
};

} // namespace Till
