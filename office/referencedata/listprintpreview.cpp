#include "office/referencedata/listprintpreview.h"

#include "platform/messages/messages.h"

#include <QDialog>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

void PreviewListPrint(const ListPrint &print, QWidget *parent)
{
    QDialog preview(parent);
    preview.setWindowTitle(print.title);
    auto *layout = new QVBoxLayout(&preview);
    auto *grid = new QTableWidget(int(print.rows.size()), int(print.headings.size()), &preview);
    grid->setHorizontalHeaderLabels(print.headings);
    for (int row = 0; row < print.rows.size(); ++row) {
        for (int column = 0; column < print.rows.at(row).size() && column < print.headings.size(); ++column)
            grid->setItem(row, column, new QTableWidgetItem(print.rows.at(row).at(column)));
    }
    grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid);
    preview.resize(800, 600);
    Dialogs::exec(preview);
}
