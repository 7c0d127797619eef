/*
 * Checks TSerialCOM over two kinds of line. Pseudo terminals, used with the default termios line,
 * cover real byte traffic, closing and purging. RecordingLine covers settings, time-outs and
 * forced failures, which the tests control and inspect through the Transcript.
 */
#include "till/foundation/peripherals/serialcom.h"

#include "platform/serial/pseudoterminal.h"
#include "till/foundation/peripherals/recordingline.h"

#include <gtest/gtest.h>

namespace {

// The port's line refers to the transcript, so each test declares the transcript first and it is
// destroyed last.
std::unique_ptr<TSerialCOM> recordedPort(Transcript &transcript)
{
    return std::make_unique<TSerialCOM>(transcript.io().newLine());
}

TEST(TSerialCOM, ClosedPortAnswersNothingAndSaysWhy)
{
    TSerialCOM port;
    EXPECT_TRUE(port.LastError().isEmpty());
    EXPECT_FALSE(port.Open(QStringLiteral("COM0:")));
    EXPECT_EQ(port.PortName(), QStringLiteral("COM0:"));
    EXPECT_EQ(port.LastError(), QStringLiteral("INVALID_HANDLE_VALUE"));

    // Emptying the text shows that the failing Write sets it again, rather than leaving the one
    // from Open.
    port.SetError(QString());
    char buffer[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(port.Write(buffer, 4), 0);
    EXPECT_EQ(port.LastError(), QStringLiteral("INVALID_HANDLE_VALUE"));
    EXPECT_EQ(port.Read(buffer, 4), 0);
    EXPECT_FALSE(port.Setup(9600, 0, 0, 8));
    EXPECT_FALSE(port.Purge());
    EXPECT_FALSE(port.SetTimeouts());
    EXPECT_EQ(port.GetModemStatus(), 0u);
    EXPECT_FALSE(port.IsOpen());
}

TEST(TSerialCOM, OpensAPseudoTerminalAndMovesBytesBothWays)
{
    PseudoTerminal device;
    ASSERT_TRUE(device.isValid());
    TSerialCOM port;
    ASSERT_TRUE(port.Open(device.devicePath()));
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.PortName(), device.devicePath());

    // The last byte is a line feed: a terminal with output processing on could send it as carriage
    // return and line feed, and the four bytes would no longer match.
    EXPECT_EQ(port.Write(QByteArray("\x1B\x3D\x01\x0A", 4)), 4);
    EXPECT_EQ(device.readExactly(4), QByteArray("\x1B\x3D\x01\x0A", 4));

    char answer = 0;
    EXPECT_EQ(port.Read(&answer, 1), 0);  // nothing sent yet: the read gives up after its time-out
    ASSERT_TRUE(device.send(QByteArray(1, 0x12)));
    qint64 read = 0;
    // The byte may need a moment to cross the pseudo terminal. Each read waits at most 10 ms, so
    // 100 attempts limit the wait to about one second.
    for (int attempt = 0; attempt < 100 && read == 0; ++attempt)
        read = port.Read(&answer, 1);
    EXPECT_EQ(read, 1);
    EXPECT_EQ(answer, 0x12);
}

TEST(TSerialCOM, ModemStatusOfAPortWithoutModemLinesFails)
{
    PseudoTerminal device;
    TSerialCOM port;
    ASSERT_TRUE(port.Open(device.devicePath()));
    // Zero could also mean that no modem line is raised; the error text tells the two apart.
    EXPECT_EQ(port.GetModemStatus(), 0u);
    EXPECT_EQ(port.LastError(), QStringLiteral("GetCommModemStatus failed."));
}

TEST(TSerialCOM, ModemLinesBecomeStatusBits)
{
    Transcript transcript;
    auto port = recordedPort(transcript);
    ASSERT_TRUE(port->Open(QStringLiteral("COM1:")));
    EXPECT_EQ(port->GetModemStatus(), TSerialCOM::MS_CTS_ON | TSerialCOM::MS_DSR_ON);
}

TEST(TSerialCOM, OpenSetsTheShortReadTimeout)
{
    Transcript transcript;
    auto line = std::make_unique<RecordingLine>(transcript);
    // Taken before the move, which leaves line null. The pointer stays valid as long as port, the
    // new owner, lives.
    RecordingLine *seen = line.get();
    TSerialCOM port(std::move(line));
    ASSERT_TRUE(port.Open(QStringLiteral("COM1:")));
    EXPECT_EQ(seen->readTimeout, 10);
}

TEST(TSerialCOM, SetupKeepsWhatItIsToldToKeep)
{
    Transcript transcript;
    auto port = recordedPort(transcript);
    ASSERT_TRUE(port->Open(QStringLiteral("COM1:")));
    // RecordingLine starts at 38400 baud, no parity, one stop bit and 8 data bits, so only the
    // byte size should differ afterwards.
    ASSERT_TRUE(port->Setup(-1, 255, 255, 7));
    const SerialLineSettings kept = transcript.applied.value(QStringLiteral("COM1:"));
    EXPECT_EQ(kept.baudRate, 38400);
    EXPECT_EQ(kept.parity, SerialParity::None);
    EXPECT_EQ(kept.stopBits, SerialStopBits::One);
    EXPECT_EQ(kept.dataBits, 7);

    // The same code 2 is used for both arguments but selects even parity in one and two stop bits
    // in the other.
    ASSERT_TRUE(port->Setup(9600, 2, 2, 8));
    const SerialLineSettings changed = transcript.applied.value(QStringLiteral("COM1:"));
    EXPECT_EQ(changed.baudRate, 9600);
    EXPECT_EQ(changed.parity, SerialParity::Even);
    EXPECT_EQ(changed.stopBits, SerialStopBits::Two);
    EXPECT_EQ(port->PortState().baudRate, 9600);
}

TEST(TSerialCOM, SetupFailuresHaveTheirTexts)
{
    Transcript transcript;
    auto port = recordedPort(transcript);
    ASSERT_TRUE(port->Open(QStringLiteral("COM1:")));

    // Setup reads the settings before it applies them, so this flag stops it at the first step. It
    // has to be cleared again before the apply failure below can be reached.
    transcript.failGetState = true;
    EXPECT_FALSE(port->Setup(9600, 0, 0, 8));
    EXPECT_EQ(port->LastError(), QStringLiteral("GetCommState failed."));

    transcript.failGetState = false;
    transcript.failSetState = true;
    EXPECT_FALSE(port->Setup(9600, 0, 0, 8));
    EXPECT_EQ(port->LastError(), QStringLiteral("SetCommState failed."));

    // With both flags off, only the parity code can make this call fail.
    transcript.failSetState = false;
    EXPECT_FALSE(port->Setup(9600, 9, 0, 8));  // no such parity code
    EXPECT_EQ(port->LastError(), QStringLiteral("SetCommState failed."));
}

TEST(TSerialCOM, ClosingTwiceIsHarmless)
{
    PseudoTerminal device;
    TSerialCOM port;
    ASSERT_TRUE(port.Open(device.devicePath()));
    port.Close();
    // The empty name shows that closing an open port also resets it; the second Close finds the
    // line closed and returns at once.
    EXPECT_TRUE(port.PortName().isEmpty());
    port.Close();
    EXPECT_FALSE(port.IsOpen());
    // The port is free again for the next user.
    TSerialCOM again;
    // The first port object still exists here, so the device must have been released by Close, not
    // by the destructor.
    EXPECT_TRUE(again.Open(device.devicePath()));
}

TEST(TSerialCOM, PurgeDropsUnreadInput)
{
    PseudoTerminal device;
    TSerialCOM port;
    ASSERT_TRUE(port.Open(device.devicePath()));
    ASSERT_TRUE(device.send("old answers"));
    char byte = 0;
    qint64 read = 0;
    // Waiting for the first byte makes sure input has arrived before the purge; bytes arriving
    // later would spoil the final check. One of the eleven bytes is consumed, leaving the rest for
    // Purge to drop.
    for (int attempt = 0; attempt < 100 && read == 0; ++attempt)
        read = port.Read(&byte, 1);
    ASSERT_EQ(read, 1);
    EXPECT_TRUE(port.Purge());
    EXPECT_EQ(port.Read(&byte, 1), 0);
}

} // namespace
