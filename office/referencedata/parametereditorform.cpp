#include "office/referencedata/parametereditorform.h"
#include "core/nameid.h"

#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "office/framework/officeapplication.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QToolButton>

ParameterEditorForm::ParameterEditorForm(const QString &title, QWidget *parent) : EditorWindow(title, parent) {}

void ParameterEditorForm::AddModeCommands()
{
    connect(AddCommand(QStringLiteral("ButtonPrint"), QStringLiteral("Print"), QStringLiteral("print")), &QToolButton::clicked,
            this, [this] { ButtonPrintClick(); });
    connect(AddCommand(QStringLiteral("ButtonAdd"), QStringLiteral("Add"), QStringLiteral("add")), &QToolButton::clicked, this,
            &ParameterEditorForm::ButtonAddClick);
    connect(AddCommand(QStringLiteral("ButtonEdit"), QStringLiteral("Edit"), QStringLiteral("edit")), &QToolButton::clicked,
            this, &ParameterEditorForm::ButtonEditClick);
    connect(AddCommand(QStringLiteral("ButtonCancel"), QStringLiteral("Cancel"), QStringLiteral("cancel")),
            &QToolButton::clicked, this, &ParameterEditorForm::ButtonCancelClick);
    connect(AddCommand(QStringLiteral("ButtonApply"), QStringLiteral("Save"), QStringLiteral("save")), &QToolButton::clicked,
            this, &ParameterEditorForm::ButtonApplyClick);
}

void ParameterEditorForm::SetViewMode()
{
    setMode(EditorMode::View);
    SetModeCaption(EditorMode::View);
    ShowModeCommands(EditorMode::View);
    SetFieldsEditable(false);
}

void ParameterEditorForm::SetEditMode()
{
    ShowModeCommands(EditorMode::Edit);
    SetFieldsEditable(true);
}

void ParameterEditorForm::ButtonAddClick()
{
    SetEditMode();
    setMode(EditorMode::Add);
    SetModeCaption(EditorMode::Add);
    ClearFields();
    EditName->setFocus();
    InputStarted();
}

void ParameterEditorForm::ButtonEditClick()
{
    if (PanelID->text().isEmpty()) {
        Office::DMDB->ShowMsg(SelectRefusal());
        return;
    }
    InputStarted();
    SetEditMode();
    setMode(EditorMode::Edit);
    SetModeCaption(EditorMode::Edit);
    EditName->setFocus();
    EditName->selectAll();
}

void ParameterEditorForm::ButtonCancelClick()
{
    if (mode() != EditorMode::View)
        FormShow();
}

void ParameterEditorForm::ButtonApplyClick()
{
    if (mode() == EditorMode::View)
        return;
    // A text longer than its column is refused as typed, never cut to fit.
    if (const QString tooLong = TextTooLong(this); !tooLong.isEmpty()) {
        Office::DMDB->ShowMsg(tooLong);
        return;
    }
    if (!SaveShown())
        return;
    FormShow();
    if (OfficeProgramEnding())
        return;
    SelectSaved();
}

void ParameterEditorForm::SelectListName(QListWidget *list, const QString &name)
{
    const QSignalBlocker quiet(list);
    list->setCurrentRow(IndexOfListName(list, name));
}
