/*
 * Tests the sound card probe, which tries a test sound on an engine's devices and writes a list
 * file of 36-byte records, and the functions that read such a list back. Most tests script the
 * engine, run the probe through the fixture and compare the raw bytes of the file, while the
 * engine's log gives the order of its calls. The scripted engine asks whether the sound file
 * exists and never reads it, so an empty file will do. One test uses the installed engine instead
 * and therefore needs a real MP3 and has to free the audio devices itself.
 */
#include "support/test_settings.h"
#include "app/soundprobe.h"
#include "decks/DeckSet.h"
#include "decks/deckengine.h"
#include "platform/audio/audio.h"
#include "support/audio_fixtures.h"
#include "support/data_folder.h"
#include "support/fake_seams.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace sonavi;

namespace {

// What a scripted device answers: its description, and whether playing a stream on it succeeds.
// The map's key is the device number.
struct Device {
    QString description;
    bool plays;
};

// An engine whose devices a test lays out; it logs the calls the probe makes.
class ScriptedEngine final : public ProbeEngine {
public:
    explicit ScriptedEngine(std::map<int, Device> devices) : devices_(std::move(devices)) {}

    // A number outside the map gives no value, which tells the probe that there is no such device:
    // with devices 0 to 2, no "init 3" appears in the log.
    std::optional<QString> deviceDescription(int device) override
    {
        const auto it = devices_.find(device);
        if (it == devices_.end())
            return std::nullopt;
        return it->second.description;
    }
    // Succeeds for any number, so a scripted device can fail only when it plays.
    bool init(int device) override
    {
        log.append(QStringLiteral("init %1").arg(device));
        current_ = device;
        return true;
    }
    // Handles count up from 1, which leaves 0 free to mean that the file is missing; streamPlay
    // refuses that 0.
    quint32 streamCreateFile(const QString& path) override { return QFile::exists(path) ? ++lastHandle_ : 0; }
    // The handle is tested first, so at() is reached only with a real stream. It throws if the
    // last init named a device outside the map.
    bool streamPlay(quint32 stream) override { return stream != 0 && devices_.at(current_).plays; }
    void streamFree(quint32) override { log.append(QStringLiteral("free stream")); }
    void stop() override { log.append(QStringLiteral("stop")); }
    void free() override { log.append(QStringLiteral("free")); }
    void restart() override { log.append(QStringLiteral("restart")); }

    QStringList log;

private:
    std::map<int, Device> devices_;
    int current_ = -1;
    quint32 lastHandle_ = 0;
};

// Builds one expected record: the device in two bytes, low byte first, 30 bytes of description,
// two of number and two zero bytes. Lengths are not checked, so callers pad: "Karte A" has 7 bytes
// and takes 23 spaces.
QByteArray record(int device, const QByteArray& description30, const QByteArray& number2)
{
    QByteArray r;
    r.append(char(device & 0xFF)).append(char((device >> 8) & 0xFF));
    r.append(description30).append(number2).append(2, '\0');
    return r;
}

class SoundProbe : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::useFreshDataFolder(testSettings());
        sound = tmp.path() + "/resource.mp3";
        QFile file(sound);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QByteArray probe(ScriptedEngine& engine, const QString& testSound)
    {
        SoundkartenErmitteln(engine, testSound, deviceListPath(testSettings().DataFolder));
        return test::fileBytes(deviceListPath(testSettings().DataFolder));
    }

    QTemporaryDir tmp;
    QString sound;
};

TEST_F(SoundProbe, WorkingDevicesGetARecordEach)
{
    ScriptedEngine engine({{0, {"No sound", true}}, {1, {"Karte A", true}}, {2, {"Karte B", true}}});
    const QByteArray bytes = probe(engine, sound);

    // Two records of 36 bytes: device 0 is tried as well, as the log below shows, but gets none.
    ASSERT_EQ(bytes.size(), 72);
    EXPECT_EQ(bytes.left(36), record(1, "Karte A" + QByteArray(23, ' '), "1 "));
    EXPECT_EQ(bytes.mid(36), record(2, "Karte B" + QByteArray(23, ' '), "2 "));
    // Each device is tried from a free engine, and the engine runs on the playback device afterwards.
    EXPECT_EQ(engine.log, QStringList({"init 0", "free stream", "stop", "free", "init 1", "free stream", "stop",
                                       "free", "init 2", "free stream", "stop", "free", "restart"}));
}

TEST_F(SoundProbe, AFailingDeviceLeavesAZeroRecord)
{
    ScriptedEngine engine({{0, {"No sound", true}}, {1, {"Kaputt", false}}, {2, {"Karte B", true}}});
    const QByteArray bytes = probe(engine, sound);

    ASSERT_EQ(bytes.size(), 72);
    // The failed device keeps its place as 36 zero bytes, so the record of device 2 still starts
    // at byte 36.
    EXPECT_EQ(bytes.left(36), QByteArray(36, '\0'));
    EXPECT_EQ(bytes.mid(36), record(2, "Karte B" + QByteArray(23, ' '), "2 "));
    // Reading skips the zero record, so an entry's position in the list does not give its device;
    // the number after the hash does.
    EXPECT_EQ(soundcardEntries(deviceListPath(testSettings().DataFolder)), QStringList({"Karte B#2"}));
}

TEST_F(SoundProbe, ALongDescriptionIsCutTo30Bytes)
{
    const QString longName = "Eine sehr lange Gerätebeschreibung mit Überlänge";
    ScriptedEngine engine({{0, {"No sound", true}}, {1, {longName, true}}});
    const QByteArray bytes = probe(engine, sound);

    ASSERT_EQ(bytes.size(), 36);
    // The limit counts UTF-8 bytes, not characters. The ä takes two, so the 30 bytes hold 29
    // characters and end at "Gerätebeschre", between two characters, which lets fromUtf8 give the
    // text back whole.
    const QByteArray cut = longName.toUtf8().left(30);
    EXPECT_EQ(bytes, record(1, cut, "1 "));
    EXPECT_EQ(soundcardEntries(deviceListPath(testSettings().DataFolder)), QStringList({QString::fromUtf8(cut) + "#1"}));
}

TEST_F(SoundProbe, WithoutTheTestSoundTheListIsEmptyAndTheEngineRuns)
{
    ScriptedEngine engine({{0, {"No sound", true}}, {1, {"Karte A", true}}});
    QFile::remove(sound);
    const QByteArray bytes = probe(engine, sound);

    EXPECT_TRUE(QFile::exists(deviceListPath(testSettings().DataFolder)));
    // Unlike a device that fails to play, a missing sound leaves no zero records: the file is made
    // but stays empty.
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(engine.log.last(), "restart");
    EXPECT_TRUE(soundcardEntries(deviceListPath(testSettings().DataFolder)).isEmpty());
}

TEST_F(SoundProbe, TheOldListIsReplaced)
{
    QFile old(deviceListPath(testSettings().DataFolder));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Five records' worth of old bytes, so a probe that wrote over the start without truncating
    // would leave 180 bytes instead of 36.
    old.write(QByteArray(5 * 36, 'x'));
    old.close();
    ScriptedEngine engine({{0, {"No sound", true}}, {1, {"Karte A", true}}});
    EXPECT_EQ(probe(engine, sound).size(), 36);
}

TEST_F(SoundProbe, AListThatCannotBeMadeIsSkippedAndTheEngineStillRestarts)
{
    ScriptedEngine engine({{0, {"No sound", true}}, {1, {"Karte A", true}}});
    // The folder "missing" does not exist, so the list file cannot be created there.
    const QString unreachable = tmp.path() + "/missing/InitSound";
    SoundkartenErmitteln(engine, sound, unreachable);
    EXPECT_FALSE(QFile::exists(unreachable));
    EXPECT_EQ(engine.log.last(), "restart");
}

TEST_F(SoundProbe, TheEngineProbesItsDevicesAndRunsAgainAfterwards)
{
    test::FakeSeams fakes;
    testSettings().PlaybackDevice = 0;
    DeckSet decks {testSettings()};
    BassInit(decks);
    ASSERT_TRUE(test::writeWav(tmp.path() + "/tone.wav", test::sine(0.5, 880)));
    // Replaces the empty file from SetUp, because the installed engine has to decode the sound.
    ASSERT_TRUE(test::encodeMp3(tmp.path() + "/tone.wav", sound));

    SoundkartenErmitteln(*installedProbeEngine(testSettings()), sound, deviceListPath(testSettings().DataFolder));

    // "No sound" is tried but never listed; the machine's own devices may be.
    const QByteArray list = test::fileBytes(deviceListPath(testSettings().DataFolder));
    EXPECT_TRUE(QFile::exists(deviceListPath(testSettings().DataFolder)));
    // How many devices the machine has is unknown, so only whole records are required; an empty
    // list passes too.
    EXPECT_EQ(list.size() % kSoundcardRecordLength, 0);
    audio::EngineInfo info;
    EXPECT_TRUE(audio::GetInfo(info));
    EXPECT_EQ(testSettings().PlaybackDevice, 0);
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
    // More than one device may be initialised, so this frees until a call returns false.
    while (audio::Free()) {
    }
}

// The last hash counts, so one inside the name does no harm: "Karte #3 hinten#12" gives 12. Since
// 0 is a valid answer, a text without a number gives -1.
TEST(SoundcardEntries, TheDeviceIsTheNumberAfterTheHash)
{
    EXPECT_EQ(soundcardEntryDevice("Karte A#1"), 1);
    EXPECT_EQ(soundcardEntryDevice("Karte #3 hinten#12"), 12);
    EXPECT_EQ(soundcardEntryDevice("keine vorhanden#0"), 0);
    EXPECT_EQ(soundcardEntryDevice("ohne Nummer"), -1);
}

TEST(SoundcardEntries, ListDevicesTenAndAbove)
{
    test::useFreshDataFolder(testSettings());
    QFile list(deviceListPath(testSettings().DataFolder));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // Devices 10 and 11 need both bytes of the number field, where a single digit is followed by a
    // space. The list starts at device 1, so entries[9] is device 10.
    for (int device = 1; device <= 11; ++device)
        list.write(soundcardRecord(device, QStringLiteral("Gerät %1").arg(device)));
    list.close();
    const QStringList entries = soundcardEntries(deviceListPath(testSettings().DataFolder));
    ASSERT_EQ(entries.size(), 11);
    EXPECT_EQ(entries[9], "Gerät 10#10");
    EXPECT_EQ(soundcardEntryDevice(entries[9]), 10);
    EXPECT_EQ(soundcardEntryDevice(entries[10]), 11);
}

} // namespace
