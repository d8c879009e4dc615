// The payloads of the five events the back end pushes to the page, each declared once for its
// JSON, the type registry and the page's TypeScript, and each with its fixed event name.
// Counts are u32, percentages f64 (0 to 100 unless a sender says otherwise); an absent optional
// travels as null with its key present. Plain values; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/describe/describe.h"

namespace tovrin::app {

// The installed mods or clientsettings.json changed on disk; travels as null.
struct ModsChanged {};

// The page never sees these enumerator names; the enumeration description further down sets the
// text, such as "queued" for Queued. A new stage needs an entry there as well.
enum class UpdateStage { Queued, Downloading, Installing, Done, Failed };

// emit_update_progress builds this by position as key, stage, percent, message, so a change in
// field order has to be made there too.
struct UpdateProgress {
    std::string key;  // the installed mod's key, or "install:" + mod id for a fresh install
    UpdateStage stage = UpdateStage::Queued;
    // Empty is different from zero: an absent value says that no percentage is given, while 0.0 is
    // a real reading.
    std::optional<double> percent;
    std::optional<std::string> message;
};

// A default value reads 0 of 0, unlike LaunchProgress, which starts at 1 of 1. A ratio of step to
// total means something only once total has been set.
struct ModlistProgress {
    std::uint32_t step = 0;
    std::uint32_t total = 0;
    std::string label;
};

// The percentage is a plain number, so this payload cannot say "unknown", and it has no stage
// field to tell an ended backup from a running one.
struct BackupProgress {
    double percent = 0;
    std::string label;
};

// Tells how the launch as a whole stands, while LaunchStep tells which piece of work it is on. The
// two are separate so that a Failed or Cancelled payload can still name the step it concerns.
enum class LaunchStage { Running, Started, Cancelled, Failed };

// Says what kind of work a step does, not its number; the position travels separately in
// LaunchProgress.
enum class LaunchStep { CheckingMods, DataBackup, WorldBackup, Starting };

// Nothing in the type ties step_kind to step: WorldBackup may be step 2 of 3 in one launch and
// step 3 of 4 in another. The sender has to keep 1 <= step <= total, as no constructor checks it.
struct LaunchProgress {
    LaunchStage stage = LaunchStage::Running;
    LaunchStep step_kind = LaunchStep::CheckingMods;
    std::uint32_t step = 1;   // at least 1
    std::uint32_t total = 1;  // at least `step`
    std::string label;
    std::optional<std::string> world;
    std::optional<double> percent;  // only while the current step's progress is known
    // Starts as false, so a payload offers cancelling only when its sender sets this on purpose.
    bool can_cancel = false;
};

// The event name of each payload type.
template <class Payload>
inline constexpr std::string_view event_name_of = {};
// These specialisations supply the names that add_event registers and the page's listeners must
// match exactly. A specialisation has to be declared before event_name_of is first used with its
// type, so keep it beside the payload.
template <>
inline constexpr std::string_view event_name_of<ModsChanged> = "mods-changed";
template <>
inline constexpr std::string_view event_name_of<UpdateProgress> = "update-progress";
template <>
inline constexpr std::string_view event_name_of<ModlistProgress> = "modlist-progress";
template <>
inline constexpr std::string_view event_name_of<BackupProgress> = "backup-progress";
template <>
inline constexpr std::string_view event_name_of<LaunchProgress> = "launch-progress";

}  // namespace tovrin::app

namespace tovrin {

// This stands outside tovrin::app because describe belongs to the enclosing namespace and cannot
// be specialised from the nested one. The quoted name also feeds payload_id, so two payload types
// must not share one.
template <>
inline constexpr auto describe<app::ModsChanged> =
    desc::unit("ModsChanged", desc::doc("Installed mods or clientsettings.json changed on disk; "
                                        "the UI should refetch the mod list."));

template <>
inline constexpr auto describe<app::UpdateStage> = desc::enumeration(
    "UpdateStage", desc::doc("Stage of one mod's update, for [`UpdateProgress`]."),
    desc::value(app::UpdateStage::Queued, "queued"),
    desc::value(app::UpdateStage::Downloading, "downloading"),
    desc::value(app::UpdateStage::Installing, "installing"),
    desc::value(app::UpdateStage::Done, "done"), desc::value(app::UpdateStage::Failed, "failed"));

// Each field pairs a JSON key with a member pointer. Renaming the C++ member leaves the key as it
// was, while editing the string changes what the page has to read.
template <>
inline constexpr auto describe<app::UpdateProgress> = desc::record(
    "UpdateProgress",
    desc::doc("Progress of one mod during `update_mods` / `install_mod`. `key` is the installed "
              "mod key,\nor `install:<mod id>` for fresh installs."),
    desc::field("key", &app::UpdateProgress::key),
    desc::field("stage", &app::UpdateProgress::stage),
    desc::field("percent", &app::UpdateProgress::percent),
    desc::field("message", &app::UpdateProgress::message));

template <>
inline constexpr auto describe<app::ModlistProgress> = desc::record(
    "ModlistProgress",
    desc::doc("Progress of `apply_modlist`: step `step` of `total`, with a short label."),
    desc::field("step", &app::ModlistProgress::step),
    desc::field("total", &app::ModlistProgress::total),
    desc::field("label", &app::ModlistProgress::label));

template <>
inline constexpr auto describe<app::BackupProgress> =
    desc::record("BackupProgress", desc::doc("Progress of a data folder backup or restore."),
                 desc::field("percent", &app::BackupProgress::percent),
                 desc::field("label", &app::BackupProgress::label));

template <>
inline constexpr auto describe<app::LaunchStage> = desc::enumeration(
    "LaunchStage",
    desc::value(app::LaunchStage::Running, "running",
                desc::doc("Getting ready; `step` of `total` is running.")),
    desc::value(app::LaunchStage::Started, "started", desc::doc("The game was started.")),
    desc::value(app::LaunchStage::Cancelled, "cancelled",
                desc::doc("Stopped by the user before the game was started; nothing was left "
                          "half done.")),
    desc::value(app::LaunchStage::Failed, "failed",
                desc::doc("Something went wrong (the error is returned by the command too).")));

// Names of two words are written in camel case for the page, so CheckingMods becomes
// "checkingMods".
template <>
inline constexpr auto describe<app::LaunchStep> = desc::enumeration(
    "LaunchStep", desc::value(app::LaunchStep::CheckingMods, "checkingMods"),
    desc::value(app::LaunchStep::DataBackup, "dataBackup",
                desc::doc("Data folder backup (\"Back up before every launch\"); its percent comes "
                          "as `BackupProgress`.")),
    desc::value(app::LaunchStep::WorldBackup, "worldBackup"),
    desc::value(app::LaunchStep::Starting, "starting"));

// Here two keys differ from their members: step_kind travels as "stepKind" and can_cancel as
// "canCancel". A search for the C++ spelling will not find the page's uses.
template <>
inline constexpr auto describe<app::LaunchProgress> = desc::record(
    "LaunchProgress", desc::doc("What a game launch is doing, for the launch dialog."),
    desc::field("stage", &app::LaunchProgress::stage),
    desc::field("stepKind", &app::LaunchProgress::step_kind),
    desc::field("step", &app::LaunchProgress::step),
    desc::field("total", &app::LaunchProgress::total),
    desc::field("label", &app::LaunchProgress::label),
    desc::field("world", &app::LaunchProgress::world,
                desc::doc("The world being started, if any.")),
    desc::field("percent", &app::LaunchProgress::percent),
    desc::field("canCancel", &app::LaunchProgress::can_cancel,
                desc::doc("Cancelling is still possible (until the game itself is started).")));

}  // namespace tovrin
