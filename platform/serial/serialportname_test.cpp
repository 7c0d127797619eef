#include "platform/serial/serialportname.h"

#include <cctype>
#include <string>

#include <gtest/gtest.h>

namespace {

struct NameCase
{
    const char *setting;
    const char *device;
};

void PrintTo(const NameCase &c, std::ostream *out)
{
    *out << '"' << c.setting << '"';
}

class SerialPortNameTest : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(SerialPortNameTest, MapsSettingToDevice)
{
    const NameCase &c = GetParam();
    EXPECT_EQ(SerialPortName::deviceFor(QString::fromUtf8(c.setting)), QString::fromUtf8(c.device))
        << c.setting;
}

INSTANTIATE_TEST_SUITE_P(
    Names, SerialPortNameTest,
    ::testing::Values(NameCase{"COM1:", "/dev/ttyS0"}, NameCase{"COM1", "/dev/ttyS0"},
                      NameCase{"com2:", "/dev/ttyS1"}, NameCase{"COM3:", "/dev/ttyS2"},
                      NameCase{"COM10", "/dev/ttyS9"}, NameCase{"\\\\.\\COM12", "/dev/ttyS11"},
                      NameCase{" COM4: ", "/dev/ttyS3"}, NameCase{"/dev/ttyUSB0", "/dev/ttyUSB0"},
                      NameCase{"/dev/pts/7", "/dev/pts/7"}, NameCase{"COM0", ""}, NameCase{"LPT1:", ""},
                      NameCase{"", ""}, NameCase{"COM1:x", ""}, NameCase{"ttyUSB0", ""},
                      NameCase{"../dev/ttyS0", ""}, NameCase{"COM", ""}),
    [](const ::testing::TestParamInfo<NameCase> &info) {
        std::string name;
        for (const char *c = info.param.setting; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name + "_" + std::to_string(info.index);
    });

} // namespace
