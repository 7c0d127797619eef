#include "office/referencedata/formparameters.h"

#include "office/framework/dmdb.h"
#include "office/framework/programlauncher.h"
#include "platform/files/paths.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

const QList<TFormParameters::Editor> &TFormParameters::Editors()
{
    static const QList<Editor> editors = {
        {QStringLiteral("Suppliers"), QStringLiteral("Suppliers")},   {QStringLiteral("Categories"), QStringLiteral("Categories")},
        {QStringLiteral("Departments"), QStringLiteral("Departments")}, {QStringLiteral("Marques"), QStringLiteral("Brand Labels")},
        {QStringLiteral("Taxbands"), QStringLiteral("VAT Rates")},     {QStringLiteral("Fixedcuts"), QStringLiteral("Pre-set Discounts")},
        {QStringLiteral("Plasticlist"), QStringLiteral("Credit Cards")}, {QStringLiteral("Reasons"), QStringLiteral("Reasons")},
        {QStringLiteral("Firmprofile"), QStringLiteral("Company Details")}};
    return editors;
}

TFormParameters::TFormParameters(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Parameters"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Parameters"), this);
    QFont font = title->font();
    font.setPointSize(18);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    PanelMessage = new QLabel(this);
    PanelMessage->setObjectName(QStringLiteral("PanelMessage"));
    PanelMessage->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    PanelMessage->setMinimumHeight(PanelMessage->fontMetrics().height() + 4);  // the layout keeps still
    layout->addWidget(PanelMessage);
    const auto hover = [this](QPushButton *button, const QString &text) {
        button->setToolTip(text);
        button->setProperty("hint", text);
        button->installEventFilter(this);
    };
    auto *grid = new QGridLayout;
    int place = 0;
    for (const Editor &editor : Editors()) {
        if (!ProgramLauncher::current().programExists(editor.program))
            continue;
        auto *button = new QPushButton(editor.caption, this);
        button->setObjectName(QStringLiteral("Button") + editor.program);
        button->setMinimumSize(200, 64);
        grid->addWidget(button, place / 3, place % 3);
        ++place;
        m_buttons.append(button);
        hover(button, HoverText(editor));
        const QString program = editor.program;
        connect(button, &QPushButton::clicked, this, [this, program] { EditorButtonClick(program); });
    }
    layout->addLayout(grid);
    // A way out where no window manager draws a close box.
    CloseButton = new QPushButton(QStringLiteral("Close"), this);
    CloseButton->setObjectName(QStringLiteral("ButtonClose"));
    CloseButton->setMinimumSize(200, 48);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    hover(CloseButton, QStringLiteral("Click here to close Parameters"));
    auto *foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(CloseButton);
    layout->addLayout(foot);
    layout->addStretch();
}

QString TFormParameters::HoverText(const Editor &editor)
{
    return QStringLiteral("Click here to open ") + editor.caption;
}

bool TFormParameters::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter)
        PanelMessage->setText(watched->property("hint").toString());
    else if (event->type() == QEvent::Leave)
        PanelMessage->clear();
    return QWidget::eventFilter(watched, event);
}

void TFormParameters::EditorButtonClick(const QString &program)
{
    // The editor owns the screen until it ends; this menu comes back afterwards.
    ProgramLauncher::current().runProgram(program, Paths::programsFolder(), true);
}

void TFormParameters::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}
