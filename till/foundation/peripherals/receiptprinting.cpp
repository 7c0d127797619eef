#include "till/foundation/peripherals/receiptprinting.h"

#include "platform/files/codepage1252.h"
#include "platform/files/paths.h"
#include "platform/files/regularfile.h"
#include "platform/log/logwriter.h"
#include "platform/messages/messages.h"
#include "till/foundation/peripherals/poscashdrawer.h"
#include "till/foundation/peripherals/posprinter.h"
#include "till/foundation/peripherals/printerror.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QThread>

namespace {

const QString trainingNotice = QStringLiteral("STAFF TRAINING RECEIPT - NOT VALID");
const QString messageCaption = QStringLiteral("Message");
constexpr int afterModulePause = 100;

QString withoutTextExtension(const QString &name)
{
    return name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive) ? name.chopped(4) : name;
}

} // namespace

ReceiptPrinting::ReceiptPrinting(ReceiptSite site)
    : m_site(std::move(site))
{
}

// ---- helpers ----

bool ReceiptPrinting::printerOn() const
{
    return m_site.peripheralsOn && m_site.printer;
}

void ReceiptPrinting::pause(int milliseconds)
{
    if (m_site.pause)
        m_site.pause(milliseconds);
    else
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void ReceiptPrinting::logText(const QString &text)
{
    if (m_site.log)
        m_site.log->writeLog(text, true);
}

void ReceiptPrinting::report(const QString &text)
{
    if (m_site.log)
        m_site.log->logException(text);
    if (m_site.showMessage)
        m_site.showMessage(text, messageCaption);
    else
        Messages::show(text, messageCaption);
}

QString ReceiptPrinting::TitleDateTime()
{
    const QLocale locale = QLocale::system();
    // The long time form without a time zone, as the till has always printed it.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
    const QDateTime now = QDateTime::currentDateTime();
    return locale.toString(now.date(), QLocale::ShortFormat) + u' ' + locale.toString(now.time(), timeFormat.trimmed());
}

QStringList ReceiptPrinting::LoadReceiptFile(const QString &path)
{
    // The receipts folder is in the till's shared root: only a plain file is read.
    const RegularFile::Result file = RegularFile::read(path);
    if (!file.ok())
        throw PrintError(QStringLiteral("Cannot open file \"%1\".").arg(path));
    return ReceiptLines(file.data);
}

QStringList ReceiptPrinting::ReceiptLines(const QByteArray &bytes)
{
    // Receipt files are written in the old single-byte code page; older ones may be UTF-8.
    const QString text = CodePage1252::decodeFile(bytes);

    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();  // the line break that ends the last line opens no new line
    return lines;
}

QString ReceiptPrinting::receiptPath(const QString &folder, const QString &name, const QString &extension) const
{
    // Names come from the till's own numbers and stamps; none may lead out of its folder.
    for (const QString &part : {folder, name}) {
        if (!ReceiptFile::IsName(part))
            throw PrintError(QStringLiteral("\"%1\" is not a receipt name.").arg(part));
    }
    const QString relative = QStringLiteral("receipts/%1/%2%3").arg(folder, name, extension);
    const QString found = Paths::findCaseInsensitive(m_site.dataPath, relative);
    return found.isEmpty() ? Paths::join(m_site.dataPath, relative) : found;
}

void ReceiptPrinting::kickDrawer()
{
    if (!m_site.drawer)
        return;
    m_site.drawer->Open();
    // The screen catches up once while the drawer springs open.
    if (m_site.processEvents)
        m_site.processEvents();
    else
        QCoreApplication::processEvents();
}

void ReceiptPrinting::waitForDrawer()
{
    // The till does not go on until the drawer is closed; a printer that stops answering
    // reports no open drawer, which ends the wait.
    while (m_site.drawer && m_site.drawer->KeepWaiting()) {
    }
}

// ---- header, title and hand-off ----

void ReceiptPrinting::PrintReceiptHeader()
{
    TPOSPrinter *printer = m_site.printer;
    if (!printer)
        return;
    printer->AlignCentre();
    const QString logo = Paths::findCaseInsensitive(m_site.imagesPath, QStringLiteral("LOGOPRINTER.BMP"));
    if (!logo.isEmpty())
        printer->PrintLogo(logo);
    printer->SmallFontOn();
    printer->PrintLine(QString());
    printer->PrintLine(m_site.header.companyName);
    printer->PrintLine(m_site.header.branchAddress);
    if (!m_site.header.telephone.isEmpty())
        printer->PrintLine(m_site.header.telephone);
    printer->PrintLine(QStringLiteral("VAT No: ") + m_site.header.vatNo);
    if (m_site.training) {
        printer->PrintLine(QString());
        printer->PrintLine(trainingNotice);
    }
    printer->AlignLeft();
}

void ReceiptPrinting::BuildReceiptHeader(QStringList &list) const
{
    list.clear();
    list << m_site.header.companyName << m_site.header.branchAddress;
    if (!m_site.header.telephone.isEmpty())
        list << m_site.header.telephone;
    list << QStringLiteral("VAT No: ") + m_site.header.vatNo;
    if (m_site.training)
        list << QString() << trainingNotice;
}

void ReceiptPrinting::AddReceiptTitle(QStringList &list, const QString &title) const
{
    list << ReceiptFile::Dashes();
    list << QStringLiteral("%1 B%2 T%3 %4").arg(TitleDateTime()).arg(m_site.branchId).arg(m_site.posId).arg(title);
    list << ReceiptFile::Dashes();
}

void ReceiptPrinting::SendToPrintModule(const QString &code, const QString &type, bool hasBarcode)
{
    if (!m_site.printModulePresent)
        return;
    if (type.isEmpty() || type.contains(u'/') || type.contains(u'\\') || type.contains(QStringLiteral(".."))) {
        if (m_site.log)
            m_site.log->logException(QStringLiteral("\"%1\" is not a receipt type.").arg(type));
        return;
    }
    PrintModule::HandOff file;
    file.type = type;
    file.code = code;
    file.hasBarcode = hasBarcode;
    file.logo = Paths::resolveCaseInsensitive(Paths::join(m_site.imagesPath, QStringLiteral("logo.jpg")));
    file.lines = m_site.printList ? *m_site.printList : m_ownList;

    const QString path = PrintModule::HandOffPath(m_site.dataPath, type);
    QString error;
    if (!PrintModule::WriteHandOff(path, file, &error)) {
        if (m_site.log)
            m_site.log->logException(error);
        return;
    }
    RunPrintModule(path);
}

void ReceiptPrinting::RunPrintModule(const QString &handOffPath)
{
    const PrintModule module(m_site.programsFolder, m_site.printModuleName);
    switch (module.Run(handOffPath, m_site.printModuleTimeLimitMs)) {
    case PrintModule::Outcome::Finished:
        break;
    case PrintModule::Outcome::NotFound:
    case PrintModule::Outcome::NotStarted:
        logText(QStringLiteral("The print module %1 could not be started.").arg(m_site.printModuleName));
        break;
    case PrintModule::Outcome::TimedOut:
        logText(QStringLiteral("The print module %1 did not finish within %2 seconds and was stopped.")
                    .arg(m_site.printModuleName)
                    .arg(m_site.printModuleTimeLimitMs / 1000.0));
        break;
    }
    pause(afterModulePause);
}

void ReceiptPrinting::handOff(QStringList lines, const QString &code, const QString &type, bool hasBarcode)
{
    QStringList &list = m_site.printList ? *m_site.printList : m_ownList;
    BuildReceiptHeader(list);
    list << lines;
    SendToPrintModule(code, type, hasBarcode);
}

// ---- receipts ----

void ReceiptPrinting::printBarcodeReceipt(const QStringList &lines, bool lastLineIsBarcode)
{
    TPOSPrinter *printer = m_site.printer;
    PrintReceiptHeader();
    if (lastLineIsBarcode && !lines.isEmpty()) {
        for (qsizetype index = 0; index + 1 < lines.size(); ++index)
            printer->PrintLine(lines.at(index));
        printer->AlignCentre();
        printer->PrintBarcode(lines.last(), 0, TPOSPrinter::barcodeHeight);
        printer->PrintLine(lines.last());
    } else {
        printer->PrintLines(lines);
    }
    printer->Cut();
}

void ReceiptPrinting::printPlainFile(const SavedReceipt &receipt)
{
    const bool drawerAction = receipt.opensDrawer && printerOn();
    if (drawerAction)
        kickDrawer();
    try {
        const QStringList lines = LoadReceiptFile(receiptPath(receipt.folder, receipt.name, receipt.extension));
        if (printerOn()) {
            PrintReceiptHeader();
            m_site.printer->PrintLines(lines);
            m_site.printer->Cut();
        }
        if (m_site.printModulePresent)
            handOff(lines, receipt.name, receipt.type, false);
    } catch (const std::exception &error) {
        report(receipt.errorPrefix + QString::fromStdString(error.what()));
    }
    if (drawerAction)
        waitForDrawer();
}

void ReceiptPrinting::PrintNoSaleReceipt(const QString &number)
{
    printPlainFile({QStringLiteral("NoSale"), number, QStringLiteral(".TXT"), QStringLiteral("NoSale"), true, {}});
}

void ReceiptPrinting::PrintPayReceipt(const QString &folder, const QString &number)
{
    printPlainFile({folder, number, QStringLiteral(".txt"), folder, true, {}});
}

void ReceiptPrinting::PrintXReadReceipt(const QString &stamp)
{
    printPlainFile({QStringLiteral("XRead"), withoutTextExtension(stamp), QStringLiteral(".TXT"), QStringLiteral("XRead"),
                    false, QStringLiteral("TDMHWS::PrintXReadReceipt")});
}

void ReceiptPrinting::PrintZReadReceipt(const QString &stamp)
{
    printPlainFile({QStringLiteral("ZRead"), withoutTextExtension(stamp), QStringLiteral(".txt"), QStringLiteral("ZRead"),
                    false, {}});
}

void ReceiptPrinting::PrintTransactionReceipt(const QString &number, bool openDrawer)
{
    if (printerOn() && openDrawer)
        kickDrawer();
    try {
        const QString path = receiptPath(QStringLiteral("Transaction"), number, QStringLiteral(".TXT"));
        const QStringList lines = LoadReceiptFile(path);
        if (lines.isEmpty())
            throw PrintError(QStringLiteral("The receipt file \"%1\" is empty.").arg(path));
        if (printerOn())
            printBarcodeReceipt(lines, true);
        if (m_site.printModulePresent)
            handOff(lines, number, QStringLiteral("Transaction"), true);
    } catch (const std::exception &error) {
        report(QString::fromStdString(error.what()));
    }
    // Also after a re-print: a drawer opened earlier keeps the till waiting until it is closed.
    if (printerOn())
        waitForDrawer();
}

void ReceiptPrinting::PrintPaperMoneyReceipt(const QString &folder, const QString &serial)
{
    try {
        const QString path = receiptPath(folder, serial, QStringLiteral(".txt"));
        const QStringList lines = LoadReceiptFile(path);
        if (lines.isEmpty())
            throw PrintError(QStringLiteral("The receipt file \"%1\" is empty.").arg(path));
        if (printerOn())
            printBarcodeReceipt(lines, true);
        if (m_site.printModulePresent)
            handOff(lines, serial, folder, true);
    } catch (const std::exception &error) {
        report(QString::fromStdString(error.what()));
    }
}

void ReceiptPrinting::PrintCardTerminalSlip(const QStringList &lines, const QString &code)
{
    try {
        if (printerOn()) {
            TPOSPrinter *printer = m_site.printer;
            PrintReceiptHeader();
            printer->PrintLine(QString());
            printer->SmallFontOff();
            for (const QString &line : lines)
                printer->PrintLine(line.left(ReceiptFile::LineWidth));
            printer->Cut();
        }
        if (m_site.printModulePresent)
            handOff(lines, code, QStringLiteral("PDQ"), false);
    } catch (const std::exception &error) {
        report(QString::fromStdString(error.what()));
    }
}

bool ReceiptPrinting::PrintList(const QStringList &lines, const QString &type, bool lastLineIsBarcode, QString *error)
{
    try {
        if (lastLineIsBarcode && lines.isEmpty())
            throw PrintError(QStringLiteral("There is no receipt to print."));
        if (!printerOn() && !m_site.printModulePresent)
            throw PrintError(NoPrinterText);
        if (printerOn())
            printBarcodeReceipt(lines, lastLineIsBarcode);
        if (m_site.printModulePresent)
            // A list always tells the module it may carry a barcode; the code says which.
            handOff(lines, lastLineIsBarcode ? lines.last() : QString(), type, true);
        return true;
    } catch (const std::exception &failure) {
        if (error)
            *error = QString::fromStdString(failure.what());
        return false;
    }
}
