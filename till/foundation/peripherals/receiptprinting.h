#pragma once

#include "till/foundation/peripherals/printmodule.h"
#include "till/foundation/peripherals/receiptfile.h"
#include "till/foundation/peripherals/receiptheader.h"

#include <QString>
#include <QStringList>

#include <functional>

class LogWriter;
class TPOSCashDrawer;
class TPOSPrinter;

// Everything the receipt printing uses of the till, taken from the hardware data module at the
// moment of printing (see TillPeripheralDevices::ReceiptSiteOf).
struct ReceiptSite
{
    TPOSPrinter *printer = nullptr;        // null when the peripherals are off
    TPOSCashDrawer *drawer = nullptr;
    bool peripheralsOn = false;            // HWEnabled after the peripheral start-up
    bool printModulePresent = false;
    QString printModuleName;               // StdPrtExeName
    QString programsFolder;                // the folder of the till's programs
    int printModuleTimeLimitMs = PrintModule::defaultTimeLimitMs;

    bool training = false;
    int branchId = 1;
    int posId = 1;
    QString dataPath;                      // the till's work folder
    QString imagesPath;

    ReceiptHeader header;

    QStringList *printList = nullptr;      // the list handed to the module; a private one when null
    LogWriter *log = nullptr;              // the till log; nothing is logged without one
    // The till's message box (it logs the text too); Messages::show when not set.
    std::function<void(const QString &text, const QString &caption)> showMessage;
    // Defaults: a real sleep, and the application's pending events.
    std::function<void(int milliseconds)> pause;
    std::function<void()> processEvents;
};

// Prints the till's saved receipt files. A receipt goes to each output that is on: the serial
// receipt printer (peripherals on) and the outside print module (present at start-up), the
// printer first. Errors are logged and shown to the cashier; printing never stops the till.
class ReceiptPrinting
{
public:
    static inline const QString NoPrinterText = QStringLiteral("No receipt printer is set up on this till.");

    explicit ReceiptPrinting(ReceiptSite site);

    // The receipt header on paper: centred logo (Images/LOGOPRINTER.BMP when present), small
    // font, an empty line, the company, address, telephone (when any), VAT number, the
    // training notice in training; then left aligned again.
    void PrintReceiptHeader();
    // The same lines without logo and leading empty line, into list (which is cleared first).
    void BuildReceiptHeader(QStringList &list) const;
    // Adds 56 dashes, "<date> <time> B<branch> T<till> <title>", 56 dashes.
    void AddReceiptTitle(QStringList &list, const QString &title) const;
    // Writes the print list into prtmod/rcttmp<type>.ini and runs the module on it.
    void SendToPrintModule(const QString &code, const QString &type, bool hasBarcode);
    void RunPrintModule(const QString &handOffPath);

    void PrintNoSaleReceipt(const QString &number);
    void PrintPayReceipt(const QString &folder, const QString &number);
    void PrintTransactionReceipt(const QString &number, bool openDrawer);
    void PrintPaperMoneyReceipt(const QString &folder, const QString &serial);
    void PrintXReadReceipt(const QString &stamp);
    void PrintZReadReceipt(const QString &stamp);
    // A card terminal's receipt: on paper the header, an empty line, the normal font, each
    // line cut to 56 characters, and a cut; to the print module as type "PDQ" under code.
    // An error is logged and shown.
    void PrintCardTerminalSlip(const QStringList &lines, const QString &code);
    // Prints lines as a sale receipt without drawer (the last line as a barcode when asked).
    // Shows nothing: false with the error text for the caller, also when neither the printer
    // nor the print module is set up (NoPrinterText), so the caller can say why nothing came out.
    bool PrintList(const QStringList &lines, const QString &type, bool lastLineIsBarcode, QString *error = nullptr);

    // The lines of a saved receipt file; throws PrintError when it cannot be read.
    static QStringList LoadReceiptFile(const QString &path);
    // The lines of a receipt's bytes (a card terminal's receipt read by its driver).
    static QStringList ReceiptLines(const QByteArray &bytes);
    // The current date and time as the title block shows it: the system's short date and
    // long time.
    static QString TitleDateTime();

private:
    struct SavedReceipt
    {
        QString folder;
        QString name;          // file name without extension
        QString extension;     // ".TXT" or ".txt", as the receipt kinds are saved
        QString type;
        bool opensDrawer = false;
        QString errorPrefix;
    };

    bool printerOn() const;
    QString receiptPath(const QString &folder, const QString &name, const QString &extension) const;
    void printPlainFile(const SavedReceipt &receipt);
    void printBarcodeReceipt(const QStringList &lines, bool lastLineIsBarcode);
    // lines is a copy: it may be the print list itself, which the header rebuilds.
    void handOff(QStringList lines, const QString &code, const QString &type, bool hasBarcode);
    void kickDrawer();
    void waitForDrawer();
    void report(const QString &text);
    void logText(const QString &text);
    void pause(int milliseconds);

    ReceiptSite m_site;
    QStringList m_ownList;
};
