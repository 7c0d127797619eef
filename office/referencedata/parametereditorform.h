#pragma once

#include "office/referencedata/editorwindow.h"

class QLabel;
class QLineEdit;
class QListWidget;

// The window of every editor of PARAMETERS entries (the list editors, Departments, Suppliers):
// the five command images Print, Add, Edit, Cancel and Save and what they do with the modes.
// Add clears the fields for a new entry; Edit needs a shown entry; Cancel drops the input and
// shows the list afresh; Save keeps the input and focuses the refused field when the save is
// refused, otherwise shows the list afresh with the saved entry selected. The editor gives its
// fields, its lists and its save.
class ParameterEditorForm : public EditorWindow
{
    Q_OBJECT

public:
    explicit ParameterEditorForm(const QString &title, QWidget *parent = nullptr);

    virtual void FormShow() = 0;
    virtual void ButtonPrintClick() = 0;
    void ButtonAddClick();
    void ButtonEditClick();
    void ButtonCancelClick();
    void ButtonApplyClick();

    void SetViewMode();
    void SetEditMode();
    virtual void ClearFields() = 0;

    QLabel *PanelID = nullptr;
    QLineEdit *EditName = nullptr;

protected:
    // Adds the five command images; the editor calls it once its own content is built.
    void AddModeCommands();

    virtual EditorMode mode() const = 0;
    virtual void setMode(EditorMode mode) = 0;
    // The lists usable in View mode, the fields in Add and Edit mode.
    virtual void SetFieldsEditable(bool editable) = 0;
    // The refusal of Edit while no entry is shown: "Please select a ...!".
    virtual QString SelectRefusal() const = 0;
    // Saves the shown entry in the current mode and puts the checked name back into EditName;
    // false when nothing was saved (the message has been shown), after focusing the field to
    // correct.
    virtual bool SaveShown() = 0;
    // After a save and the list shown afresh: selects the saved entry in the lists.
    virtual void SelectSaved() = 0;
    // Add and Edit: the editor's own start of the input (a page to show).
    virtual void InputStarted() {}

    // Makes the list's first item of that name current without running its click handler.
    static void SelectListName(QListWidget *list, const QString &name);
};
