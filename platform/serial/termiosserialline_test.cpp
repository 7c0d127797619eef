#include "platform/serial/termiosserialline.h"

#include "platform/serial/pseudoterminal.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <termios.h>

namespace {

class TermiosSerialLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_device.isValid());
        ASSERT_TRUE(m_line.open(m_device.devicePath()));
        ASSERT_TRUE(m_line.setReadTimeout(10));
    }

    PseudoTerminal m_device;
    TermiosSerialLine m_line;
};

TEST_F(TermiosSerialLineTest, WritesEveryByteUnchanged)
{
    // Line feeds, carriage returns, XON/XOFF and bytes above 127 pass as they are: the port is raw.
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes.append(static_cast<char>(value));
    EXPECT_EQ(m_line.write(bytes.constData(), bytes.size()), bytes.size());
    EXPECT_EQ(m_device.readExactly(bytes.size()), bytes);
}

TEST_F(TermiosSerialLineTest, ReadsWhatTheDeviceSent)
{
    ASSERT_TRUE(m_device.send(QByteArray("\x12\r\n\x13", 4)));
    char buffer[8] = {};
    qint64 count = 0;
    for (int attempt = 0; attempt < 100 && count == 0; ++attempt)
        count = m_line.read(buffer, sizeof buffer);
    EXPECT_EQ(QByteArray(buffer, static_cast<int>(count)), QByteArray("\x12\r\n\x13", 4));
}

TEST_F(TermiosSerialLineTest, ReadWithNothingSentReturnsNothing)
{
    char buffer[4];
    EXPECT_EQ(m_line.read(buffer, sizeof buffer), 0);
}

TEST_F(TermiosSerialLineTest, AppliesAndReportsLineSettings)
{
    // A pseudo-terminal keeps the rate and the stop bits (it always runs 8 bits, no parity).
    SerialLineSettings wanted;
    wanted.baudRate = 9600;
    wanted.stopBits = SerialStopBits::Two;
    ASSERT_TRUE(m_line.applySettings(wanted));

    const std::optional<SerialLineSettings> now = m_line.settings();
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(now->baudRate, 9600);
    EXPECT_EQ(now->stopBits, SerialStopBits::Two);
}

TEST(TermiosSerialLineMode, SettingsSurviveTheTerminalMode)
{
    const SerialParity parities[] = {SerialParity::None, SerialParity::Odd, SerialParity::Even, SerialParity::Mark,
                                     SerialParity::Space};
    for (SerialParity parity : parities) {
        for (int dataBits : {5, 6, 7, 8}) {
            SerialLineSettings wanted;
            wanted.baudRate = 19200;
            wanted.parity = parity;
            wanted.dataBits = dataBits;
            wanted.stopBits = SerialStopBits::One;
            termios mode{};
            ASSERT_TRUE(TermiosSerialLine::writeMode(wanted, mode));
            const SerialLineSettings back = TermiosSerialLine::readMode(mode);
            EXPECT_EQ(back.baudRate, 19200);
            EXPECT_EQ(back.parity, parity);
            EXPECT_EQ(back.dataBits, dataBits);
            EXPECT_EQ(back.stopBits, SerialStopBits::One);
            EXPECT_FALSE(mode.c_cflag & CRTSCTS);  // no hardware flow control
            EXPECT_FALSE(mode.c_iflag & IXON);     // nor software flow control
        }
    }
    SerialLineSettings oneAndAHalf;
    oneAndAHalf.baudRate = 9600;
    oneAndAHalf.stopBits = SerialStopBits::OneAndHalf;
    termios mode{};
    ASSERT_TRUE(TermiosSerialLine::writeMode(oneAndAHalf, mode));
    EXPECT_EQ(TermiosSerialLine::readMode(mode).stopBits, SerialStopBits::Two);
}

TEST_F(TermiosSerialLineTest, RefusesUnknownBaudRateAndByteSize)
{
    SerialLineSettings wanted;
    wanted.baudRate = 12345;
    EXPECT_FALSE(m_line.applySettings(wanted));
    wanted.baudRate = 38400;
    wanted.dataBits = 9;
    EXPECT_FALSE(m_line.applySettings(wanted));
}

TEST_F(TermiosSerialLineTest, DiscardInputDropsWaitingBytes)
{
    ASSERT_TRUE(m_device.send("stale"));
    char buffer[8];
    // Wait until the bytes have reached the port before discarding them.
    qint64 peeked = 0;
    for (int attempt = 0; attempt < 100 && peeked == 0; ++attempt)
        peeked = m_line.read(buffer, 1);
    ASSERT_EQ(peeked, 1);
    EXPECT_TRUE(m_line.discardInput());
    EXPECT_TRUE(m_line.discardOutput());
    EXPECT_EQ(m_line.read(buffer, sizeof buffer), 0);
}

TEST_F(TermiosSerialLineTest, PseudoTerminalHasNoModemLines)
{
    EXPECT_FALSE(m_line.modemLines().has_value());
}

TEST_F(TermiosSerialLineTest, SecondOpenOfTheSamePortIsRefused)
{
    TermiosSerialLine second;
    EXPECT_FALSE(second.open(m_device.devicePath()));
    m_line.close();
    EXPECT_TRUE(second.open(m_device.devicePath()));
}

TEST_F(TermiosSerialLineTest, WriteToADeviceThatTakesNothingGivesUp)
{
    m_line.setWriteStallLimit(0);
    const QByteArray lots(4 * 1024 * 1024, 'x');
    const qint64 written = m_line.write(lots.constData(), lots.size());
    EXPECT_GT(written, 0);
    EXPECT_LT(written, lots.size());
}

TEST(TermiosSerialLineOpen, RefusesWhatIsNoSerialPort)
{
    QTemporaryDir folder;
    const QString plainFile = folder.filePath(QStringLiteral("printer.txt"));
    QFile file(plainFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    TermiosSerialLine line;
    EXPECT_FALSE(line.open(plainFile));
    EXPECT_FALSE(line.open(folder.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(line.open(QStringLiteral("LPT1:")));
    EXPECT_FALSE(line.isOpen());
    char byte = 'x';
    EXPECT_EQ(line.write(&byte, 1), -1);
    EXPECT_EQ(file.size(), 0);
}

TEST(TermiosSerialLineSpeeds, BaudRatesMapBothWays)
{
    for (int rate : {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200})
        EXPECT_EQ(TermiosSerialLine::baudRateFor(TermiosSerialLine::speedFor(rate)), rate);
    EXPECT_EQ(TermiosSerialLine::speedFor(-1), 0u);
}

} // namespace
