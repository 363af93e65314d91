/*
 * Feeds scenario texts to ParseSimScenario and checks either the SimScenario it fills or the error
 * it returns. What a text says about port, attributes and faults is read back from the plain
 * fields of a device, while configuration, touches, wiring, timing and flaws are read from the
 * controller its Firmware points to. A device without a controller has a null Firmware, so tests
 * look at that pointer or at the kind of section before using it. The last test takes the longer
 * path, from environment variables through a scenario file to a running bus and its report log,
 * and has to restore the process-wide environment itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/sim/SimReportLog.h"
#include "platform/sim/SimScenario.h"
#include "support/TempDir.h"

using namespace platform::sim;

namespace {

TEST(SimScenarioTest, TheDefaultIsOneControllerAndAForeignKeyboard) {
    SimScenario scenario;
    std::string error;
    ASSERT_TRUE(ParseSimScenario(DefaultSimScenarioText(), scenario, error)) << error;
    ASSERT_EQ(scenario.Devices.size(), 2u);
    EXPECT_EQ(scenario.Devices[0].Attributes.VendorID, 0x16fd);
    // An ASSERT rather than an EXPECT, because the next line dereferences the pointer and a null
    // one would crash the whole test program.
    ASSERT_NE(scenario.Devices[0].Firmware, nullptr);
    EXPECT_EQ(scenario.Devices[0].Firmware->CurrentConfiguration(),
              SimController::FactoryConfiguration());
    EXPECT_EQ(scenario.Devices[1].Attributes.VendorID, 0x1a2b);
    EXPECT_EQ(scenario.Devices[1].Firmware, nullptr);
}

TEST(SimScenarioTest, EveryKeyReachesTheDevice) {
    // The config value is 36 bytes of hexadecimal in which blanks may fall anywhere between bytes.
    // They fill report bytes 2 to 37, so the first byte, 0A, is config[2], the 1E after twelve
    // bytes of pairs and the 05 is config[15], and the closing 99 is config[37]. The text is split
    // over two literals without a newline between them, so it stays one line for the parser.
    const std::string text =
        "[bus]\n"
        "fault-enumerate = 5\n"
        "[controller]   \n"
        "  port = 2-3 \n"
        "interface = 1\n"
        "version = 0207\n"
        "product-string = Kiosk Panel  \n"
        "config = 0A00 0002 F503 2800 0002 D703 05 1E 02 00 01 09 00 00 5A 03 8813 3200"
        "        00112233445566778899\n"
        "fault-open-write = 13\n"
        "fault-feature = 32\n"
        "fault-short-get = 20\n"
        "touch = 100 -1 down 3 2 ff\n"
        "touch = refuse 71 2\n"
        "touch = 5 6 up\n"
        "wiring = exchanged  x-reversed\n"
        "# a comment\n"
        "[device]\n"
        "vendor = 16fd\n"
        "product = 5453\n"
        "fault-open = 16\n"
        "fault-attributes = 5\n"
        "fault-product-string = 71\n";
    SimScenario s;
    std::string error;
    ASSERT_TRUE(ParseSimScenario(text, s, error)) << error;
    EXPECT_EQ(s.EnumerationError, 5);
    ASSERT_EQ(s.Devices.size(), 2u);
    const SimDevice& c = s.Devices[0];
    EXPECT_EQ(c.Port, "2-3");
    EXPECT_EQ(c.Interface, 1);
    // The version, like vendor and product further down, is read as hexadecimal without a prefix,
    // whereas the fault numbers are decimal: fault-open-write = 13 gives 13, not 0x13.
    EXPECT_EQ(c.Attributes.VersionNumber, 0x0207);
    // The blanks after the value are dropped, but the one between the words is part of the name.
    EXPECT_EQ(c.ProductString, "Kiosk Panel");
    EXPECT_EQ(c.Faults.OpenWriteError, 13);
    EXPECT_EQ(c.Faults.FeatureError, 32);
    EXPECT_EQ(c.Faults.ShortGet, 20u);
    const auto& config = c.Firmware->CurrentConfiguration();
    EXPECT_EQ(config[2], 0x0a);
    EXPECT_EQ(config[15], 0x1e);
    EXPECT_EQ(config[22], 0x5a);
    EXPECT_EQ(config[24], 0x88);
    EXPECT_EQ(config[37], 0x99);
    // The touch script: first step with contact byte ff, then lift-off.
    std::array<std::uint8_t, 38> status{};
    status[1] = 5;
    std::size_t answered = 0;
    // This read already uses up one of the three that the first touch step lasts, which is why the
    // loop below expects only two more successes before the refusals.
    ASSERT_EQ(c.Firmware->GetFeature(status.data(), status.size(), answered), 0);
    // Coordinates are sent low byte first. X is 100 and fits in byte 28; Y is -1, which as a
    // 16-bit value is ff ff in bytes 30 and 31. The step's last two values, 2 and ff, arrive in
    // bytes 33 and 32.
    EXPECT_EQ(status[28], 100);
    EXPECT_EQ(status[30], 0xff);
    EXPECT_EQ(status[31], 0xff);
    EXPECT_EQ(status[32], 0xff);
    EXPECT_EQ(status[33], 2);
    // Two more reads of the first step, then two refused, then the lift-off.
    for (int refusal : {0, 0, 71, 71, 0}) {
        EXPECT_EQ(c.Firmware->GetFeature(status.data(), status.size(), answered), refusal);
    }
    // The final read of the loop succeeded, so the buffer now holds the lift-off step: contact
    // byte 0 and X 5, from "5 6 up".
    EXPECT_EQ(status[32], 0);
    EXPECT_EQ(status[28], 5);
    // Both words of the wiring line count; they are combined into a single value.
    EXPECT_EQ(c.Firmware->Wiring(), 5);

    const SimDevice& d = s.Devices[1];

    EXPECT_EQ(d.Attributes.VendorID, 0x16fd);
    EXPECT_EQ(d.Firmware, nullptr);  // a [device] answers no reports unless told
    EXPECT_EQ(d.Faults.OpenError, 16);
    EXPECT_EQ(d.Faults.AttributesError, 5);
    EXPECT_EQ(d.Faults.ProductStringError, 71);
    // A key that is not given leaves the optional empty, which keeps "no short answer" apart from
    // a short answer of zero bytes.
    EXPECT_EQ(d.Faults.ShortGet, std::nullopt);
}

// A controller of a scenario is as slow and as perfect as a real one fresh
// from the factory, on the primary monitor, unless the scenario says.
TEST(SimScenarioTest, TimeFlawsAndMonitorReachTheController) {
    SimScenario s;
    std::string error;
    ASSERT_TRUE(
        ParseSimScenario("[controller]\n"
                         "transfer-us = 250\n"
                         "monitor = DUMMY1\n"
                         "offset = -7 12\n"
                         "tilt = -1.25\n"
                         "edge-compression = 40\n"
                         "noise = 3 99\n"
                         "lift-bounce = 15 25\n"
                         "[controller]\n"
                         "port = 1-3\n"
                         "monitor =\n",
                         s, error))
        << error;
    ASSERT_EQ(s.Devices.size(), 2u);
    const SimDevice& c = s.Devices[0];
    EXPECT_EQ(c.Firmware->TransferTime(), std::chrono::microseconds(250));
    EXPECT_EQ(c.Firmware->Monitor(), "DUMMY1");
    const PanelFlaws& flaws = c.Firmware->Flaws();
    EXPECT_EQ(flaws.OffsetX, -7);
    EXPECT_EQ(flaws.OffsetY, 12);
    // Exact comparison of a floating-point value works here because -1.25 has an exact binary
    // form; a tilt such as 0.1 would depend on how the parser rounds.
    EXPECT_EQ(flaws.TiltDegrees, -1.25);
    EXPECT_EQ(flaws.EdgeBand, 40);
    EXPECT_EQ(flaws.NoiseAmplitude, 3);
    EXPECT_EQ(flaws.NoiseSeed, 99u);
    EXPECT_EQ(flaws.BounceAfter, std::chrono::milliseconds(15));
    EXPECT_EQ(flaws.BounceLength, std::chrono::milliseconds(25));

    // The second section sets none of the first one's keys except monitor, so these checks also
    // show that settings do not carry over from one section to the next.
    const SimController& plain = *s.Devices[1].Firmware;
    EXPECT_EQ(plain.TransferTime(), SimController::DefaultTransferTime);
    // An empty monitor value is accepted and means no name, unlike an empty transfer-us, noise or
    // wiring, which MistakesNameTheirLine expects to be refused.
    EXPECT_EQ(plain.Monitor(), "");
    EXPECT_FALSE(plain.Flaws().MovesReadings());
    EXPECT_EQ(plain.Flaws().BounceLength.count(), 0);
}

// Form feeds and vertical tabs count as blanks too, CRLF line ends as well.
TEST(SimScenarioTest, AnyWhiteSpaceAroundALineOrAValueIsABlank) {
    const std::string text =
        "[controller]\f\r\n"
        "\vport =\t2-3\v\r\n"
        "product-string = \fKiosk Panel\f\n";
    SimScenario s;
    std::string error;
    ASSERT_TRUE(ParseSimScenario(text, s, error)) << error;
    ASSERT_EQ(s.Devices.size(), 1u);
    EXPECT_EQ(s.Devices[0].Port, "2-3");
    EXPECT_EQ(s.Devices[0].ProductString, "Kiosk Panel");
}

// The README's example is what users copy; it must parse to what it says.
TEST(SimScenarioTest, TheDocumentedExampleParses) {
    std::ifstream readme(README_PATH);
    ASSERT_TRUE(readme) << README_PATH;
    std::string line, example;
    bool inside = false;
    // Collects only the first ini block, since the loop ends at its closing fence. Both fences
    // must be the entire line: an indented fence or a trailing blank would not match. getline
    // removes each newline, so it is put back for the parser.
    while (std::getline(readme, line)) {
        if (line == "```ini") {
            inside = true;
        } else if (inside && line == "```") {
            break;
        } else if (inside) {
            example += line + "\n";
        }
    }
    // Stops here if the README has no ini block, so that the failure points at the missing example
    // and not at the checks on its contents.
    ASSERT_FALSE(example.empty());
    SimScenario s;
    std::string error;
    ASSERT_TRUE(ParseSimScenario(example, s, error)) << error;
    // From here on the expected values repeat what the README's example says, so a change to that
    // example needs the same change here.
    EXPECT_EQ(s.EnumerationError, 5);
    ASSERT_EQ(s.Devices.size(), 2u);
    EXPECT_EQ(s.Devices[0].Port, "1-1");
    EXPECT_EQ(s.Devices[0].ProductString, "Touch Controller");
    EXPECT_EQ(s.Devices[0].Firmware->CurrentConfiguration(), SimController::FactoryConfiguration());
    EXPECT_EQ(s.Devices[0].Faults.FeatureError, 32);
    EXPECT_EQ(s.Devices[1].ProductString, "USB Keyboard");
    EXPECT_EQ(s.Devices[1].Firmware, nullptr);
}

TEST(SimScenarioTest, MistakesNameTheirLine) {
    // Each pair is a text and the beginning of the error it must give. Some pairs go on into the
    // explanation after the key, others stop at the key, so rewording an explanation breaks only
    // the former. The tilt cases include nan and 1e1, which the C library's number parsing would
    // accept but a scenario must not.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[controller]\nport = 1-1\ncolour = red\n", "line 3: colour"},
        {"port = 1-1\n", "line 1: key outside a section"},
        {"[printer]\n", "line 1: unknown section"},
        {"[controller]\nconfig = 00 11\n", "line 2: config: expected 36 bytes"},
        {"[controller]\nversion = 12345\n", "line 2: version"},
        {"[controller]\ntouch = 1 2 pressed\n", "line 2: touch"},
        {"[controller]\ntouch = refuse\n", "line 2: touch"},
        {"[controller]\ntouch = refuse 0\n", "line 2: touch"},
        {"[controller]\ntouch = refuse 71 2 3\n", "line 2: touch"},
        {"[controller]\ntouch = refused 71\n", "line 2: touch"},
        {"[controller]\nfault-open = -3\n", "line 2: fault-open"},
        {"[controller]\nfault-short-get = -1\n", "line 2: fault-short-get"},
        {"[controller]\nwiring = sideways\n", "line 2: wiring"},
        {"[controller]\nwiring =\n", "line 2: wiring"},
        {"[controller]\nport\n", "line 2: expected key = value"},
        {"[controller]\ntransfer-us = -1\n", "line 2: transfer-us: expected microseconds"},
        {"[controller]\ntransfer-us = 1.5\n", "line 2: transfer-us"},
        {"[controller]\ntransfer-us = 5000001\n", "line 2: transfer-us"},
        {"[controller]\ntransfer-us =\n", "line 2: transfer-us"},
        {"[controller]\nmonitor = DUMMY 1\n", "line 2: monitor: expected a connector"},
        {"[controller]\noffset = 5\n", "line 2: offset: expected DX DY"},
        {"[controller]\noffset = 5 5 5\n", "line 2: offset"},
        {"[controller]\noffset = 2000 0\n", "line 2: offset"},
        {"[controller]\noffset = 1.5 0\n", "line 2: offset"},
        {"[controller]\ntilt = 46\n", "line 2: tilt: expected degrees"},
        {"[controller]\ntilt = nan\n", "line 2: tilt"},
        {"[controller]\ntilt = 1e1\n", "line 2: tilt"},
        {"[controller]\ntilt = 1,5\n", "line 2: tilt"},
        {"[controller]\nedge-compression = 512\n", "line 2: edge-compression: expected"},
        {"[controller]\nedge-compression = -1\n", "line 2: edge-compression"},
        {"[controller]\nnoise = 101\n", "line 2: noise: expected raw units"},
        {"[controller]\nnoise = 2 -1\n", "line 2: noise"},
        {"[controller]\nnoise = 2 3 4\n", "line 2: noise"},
        {"[controller]\nnoise =\n", "line 2: noise"},
        {"[controller]\nlift-bounce = 0 10\n", "line 2: lift-bounce: expected AFTER LENGTH"},
        {"[controller]\nlift-bounce = 10\n", "line 2: lift-bounce"},
        {"[controller]\nlift-bounce = 10 0\n", "line 2: lift-bounce"},
        {"[controller]\nlift-bounce = 10 2000\n", "line 2: lift-bounce"},
        {"[bus]\nfault-enumerate = -5\n", "line 2: [bus] knows only"},
        {"[bus]\nfault-enumerate = 5x\n", "line 2: [bus] knows only"},
        // Blank lines count, and so does a last line without its newline.
        {"\n\n[printer]", "line 3: unknown section"},
        {"[controller]\n\n\nport", "line 4: expected key = value"},
        {"[controller]\r\nport\r\n", "line 2: expected key = value"},
    };
    for (const auto& [text, expected] : cases) {
        // Scenario and error are new for each case, so a message left by an earlier one cannot
        // satisfy the check.
        SimScenario s;
        std::string error;
        EXPECT_FALSE(ParseSimScenario(text, s, error)) << text;
        // rfind with position 0 can match only at the very start, which makes this a test for a
        // prefix; a match further along in the message does not count.
        EXPECT_EQ(error.rfind(expected, 0), 0u) << "got: " << error;
    }
}

TEST(SimScenarioTest, TheEnvironmentChoosesTheScenarioAndTheLog) {
    TempDir dir;
    const std::string scenarioPath = dir.File("bus.ini");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the bus is made from it.
    std::ofstream(scenarioPath) << "[controller]\nport = 4-4\n";
    const std::string logPath = dir.File("reports.log");
    setenv("TOUCHSCREEN_SIM", scenarioPath.c_str(), 1);
    setenv("TOUCHSCREEN_SIM_LOG", logPath.c_str(), 1);
    std::string error;
    auto bus = MakeSimBusFromEnvironment(error);
    // Both variables are removed before the ASSERT below, which would leave the test on failure
    // and let them reach later tests in the same process. The bus goes on logging without them.
    unsetenv("TOUCHSCREEN_SIM");
    unsetenv("TOUCHSCREEN_SIM_LOG");
    ASSERT_NE(bus, nullptr) << error;

    const auto handle = bus->Open("sim:4-4:0", platform::hid::OpenAccess::None);
    std::array<std::uint8_t, 12> action{0, 130, 0, 0, 5, 0, 0, 0, 0xe8, 0x03, 0x1e, 0x00};
    ASSERT_TRUE(bus->SetFeature(handle, action.data(), action.size()));
    bus.reset();  // the log is complete when the bus ends
    std::ifstream log(logPath);
    std::stringstream content;
    content << log.rdbuf();
    // The log shows the report as two hexadecimal digits per byte, in the order sent: the 130 in
    // byte 1 appears as 82, and the twelve bytes make 24 digits.
    EXPECT_EQ(content.str(), "sim:4-4:0 set 0082000005000000e8031e00\n");

    setenv("TOUCHSCREEN_SIM", dir.File("missing.ini").c_str(), 1);
    // A scenario file that cannot be found gives no bus at all, not the default scenario, and the
    // error names the path. EXPECT lets the test go on to the unsetenv even when this fails.
    EXPECT_EQ(MakeSimBusFromEnvironment(error), nullptr);
    unsetenv("TOUCHSCREEN_SIM");
    EXPECT_NE(error.find("missing.ini"), std::string::npos);
}

}  // namespace
