#include "office/framework/programrights.h"

const QList<ProgramRights::Program> &ProgramRights::all()
{
    const QString parameters = QStringLiteral("Parameters");
    const QString productsFile = QStringLiteral("Products File");
    static const QList<Program> programs = {
        {QStringLiteral("Categories"), parameters},
        {QStringLiteral("Marques"), parameters},
        {QStringLiteral("Taxbands"), parameters},
        {QStringLiteral("Fixedcuts"), parameters},
        {QStringLiteral("Plasticlist"), parameters},
        {QStringLiteral("Reasons"), parameters},
        {QStringLiteral("Departments"), parameters},
        {QStringLiteral("Suppliers"), parameters},
        {QStringLiteral("Firmprofile"), parameters},
        {QStringLiteral("Bannerline"), QStringLiteral("Receipt Editor")},
        {QStringLiteral("Itembook"), productsFile},
        {QStringLiteral("Costdial"), productsFile},
        {QStringLiteral("Helpdesk"), productsFile},
        {QStringLiteral("Tagsmith"), QStringLiteral("Ticket Printer")},
        {QStringLiteral("Buyline"), QStringLiteral("Orders")},
        {QStringLiteral("Intakebay"), QStringLiteral("Book Goods In")},
        {QStringLiteral("Sendback"), QStringLiteral("Returns To Supplier")},
    };
    return programs;
}

QString ProgramRights::of(const QString &program)
{
    for (const Program &entry : all()) {
        if (entry.name == program)
            return entry.right;
    }
    return QString();
}
