#include "common/dialogs/msgformparts.h"

#include "common/forms/look.h"

#include <QDialog>
#include <QLabel>
#include <QTextEdit>
#include <QTextOption>
#include <QVBoxLayout>

MsgFormParts buildMsgForm(QDialog *form, const QString &title, int clientWidth, int clientHeight,
                          int bottomHeight)
{
    form->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    form->setModal(true);
    form->setFixedSize(clientWidth + 2, clientHeight + 2);
    Look::fillBackground(form, Qt::black);  // shows as the 1-pixel frame around the panels

    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    MsgFormParts parts;
    parts.title = new QLabel(title, form);
    parts.title->setObjectName(QStringLiteral("Panel1"));
    parts.title->setFixedHeight(75);
    parts.title->setAlignment(Qt::AlignCenter);
    parts.title->setFont(Look::verdana(29, true));
    Look::fillBackground(parts.title, Look::paleBlue());
    layout->addWidget(parts.title);

    parts.memo = new QTextEdit(form);
    parts.memo->setObjectName(QStringLiteral("MemoMsg"));
    parts.memo->setReadOnly(true);
    parts.memo->setFrameShape(QFrame::NoFrame);
    parts.memo->setAcceptRichText(false);
    parts.memo->setFont(Look::verdana(19));
    parts.memo->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    layout->addWidget(parts.memo, 1);

    parts.bottom = new QWidget(form);
    parts.bottom->setObjectName(QStringLiteral("Panel2"));
    parts.bottom->setFixedHeight(bottomHeight);
    Look::fillBackground(parts.bottom, Look::paleBlue());
    layout->addWidget(parts.bottom);
    return parts;
}

void setMemoText(QTextEdit *memo, const QString &text)
{
    memo->clear();
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    memo->setPlainText(lines);
}
