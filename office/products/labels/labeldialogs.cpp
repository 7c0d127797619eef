/*
 * Builds the two dialogs of the label print, a list of layout files and a picker for the first
 * label position, with all widgets made in code. The chooser is loaded with LoadLabelList,
 * optionally preselected with SelectFile, run with Execute and then read with SelectedIndex or
 * SelectedFile. Its list widget is the only store of names and selection, so the answers stay
 * readable after the dialog closes until the next successful load. The start dialog refills its
 * box whenever it is shown, so a position set before that is lost.
 */
#include "office/products/labels/labeldialogs.h"

#include "office/products/labels/labelmessages.h"
#include "platform/messages/messages.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace Labels {

namespace {

QLabel *header(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(12);
    label->setFont(font);
    return label;
}

} // namespace

TFormCustom::TFormCustom(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormCustom"));
    setWindowTitle(QStringLiteral("Custom Labels Options"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header(QStringLiteral("Custom Labels Options:"), this));
    FileListBox1 = new QListWidget(this);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    FileListBox1->setMinimumSize(320, 240);
    layout->addWidget(FileListBox1);
    // This row has no parent until addLayout below hands it to the main layout, which then owns
    // it.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtnOK = new QPushButton(QStringLiteral("OK"), this);
    BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
    BitBtnOK->setDefault(true);
    BitBtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    buttons->addWidget(BitBtnOK);
    buttons->addWidget(BitBtnCancel);
    layout->addLayout(buttons);
    connect(BitBtnOK, &QPushButton::clicked, this, &TFormCustom::BitBtnOKClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click takes the same path as OK, including the check that a row is selected.
    connect(FileListBox1, &QListWidget::itemDoubleClicked, this, &TFormCustom::BitBtnOKClick);
}

void TFormCustom::LoadLabelList(const QString &folder)
{
    QDir dir(folder);
    // The empty name needs its own test, because QDir treats an empty path as the current
    // directory, which exists.
    if (folder.isEmpty() || !dir.exists()) {
        showMessage(QStringLiteral("Unable to create directory: ") + folder);
        return;
    }
    QStringList names;
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        // Matching without regard to case also lists names such as "ROLL.lbl" on file systems that
        // tell case apart.
        if (name.endsWith(QLatin1String(".LBL"), Qt::CaseInsensitive))
            names << name;
    }
    // Clearing also drops the selection, so SelectFile has to come after the load.
    FileListBox1->clear();
    FileListBox1->addItems(names);
}

bool TFormCustom::Execute()
{
    return Dialogs::exec(*this) == QDialog::Accepted;
}

QStringList TFormCustom::Files() const
{
    QStringList names;
    for (int i = 0; i < FileListBox1->count(); ++i)
        names << FileListBox1->item(i)->text();
    return names;
}

int TFormCustom::FileCount() const
{
    return FileListBox1->count();
}

void TFormCustom::SelectFile(int index)
{
    FileListBox1->setCurrentRow(index);
}

// Reads the selection and not the current row, since a row can stay current after its selection is
// cleared. Gives -1 when nothing is selected.
int TFormCustom::SelectedIndex() const
{
    const QList<QListWidgetItem *> selected = FileListBox1->selectedItems();
    return selected.isEmpty() ? -1 : FileListBox1->row(selected.first());
}

QString TFormCustom::SelectedFile() const
{
    const int index = SelectedIndex();
    return index < 0 ? QString() : FileListBox1->item(index)->text();
}

// Closes the dialog only with a row selected, so an accepted chooser has an index of 0 or more and
// a file name.
void TFormCustom::BitBtnOKClick()
{
    if (SelectedIndex() < 0) {
        showMessage(QStringLiteral("Please select a label to print"));
        return;
    }
    accept();
}

TFormStartLabel::TFormStartLabel(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormStartLabel"));
    setWindowTitle(QStringLiteral("Start Label"));
    setMinimumWidth(260);
    // CustomizeWindowHint without the close button hint leaves a title bar with no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header(QStringLiteral("Start Label"), this));
    layout->addWidget(new QLabel(QStringLiteral("Select Start Label:"), this));
    ComboBoxStart = new QComboBox(this);
    ComboBoxStart->setObjectName(QStringLiteral("ComboBoxStart"));
    ComboBoxStart->setMaxVisibleItems(20);
    layout->addWidget(ComboBoxStart);
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    layout->addWidget(ButtonOK, 0, Qt::AlignRight);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    // Filled here as well as in showEvent, so Reset and StartLabel have entries to work on before
    // the first show.
    for (int i = 0; i < 200; ++i)
        ComboBoxStart->addItem(QString::number(i));
}

void TFormStartLabel::showEvent(QShowEvent *event)
{
    ComboBoxStart->clear();
    for (int i = 0; i < 200; ++i)
        ComboBoxStart->addItem(QString::number(i));
    ComboBoxStart->setCurrentIndex(0);
    if (parentWidget()) {
        const QRect owner = parentWidget()->window()->geometry();
        // Centres on the parent's window: one at (100, 100) sized 1000 x 800 has its centre at
        // (599, 499), so a 260 x 120 dialog moves to (469, 439).
        move(owner.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

// QDialog sends both Escape and a window close request through reject(), so the empty body keeps
// the dialog open until accept().
void TFormStartLabel::reject()
{
}

void TFormStartLabel::Reset()
{
    ComboBoxStart->setCurrentIndex(0);
}

int TFormStartLabel::StartLabel() const
{
    bool ok = false;
    const int number = ComboBoxStart->currentText().toInt(&ok);
    return ok ? number : 0;
}

} // namespace Labels
