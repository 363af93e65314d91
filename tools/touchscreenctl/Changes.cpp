/*
 * Works out which sections a set of given values would change, writes them, and describes the
 * result as text or JSON. MakePlan builds the plan without touching the controller, so a dry run
 * can stop there and still use ChangeLines and PlanJson. WritePlan uses link.Config as its working
 * copy: a section's values are copied in first and then sent. The plan keeps both the old and the
 * wanted configuration, which is what makes putting back and comparing possible.
 */
#include "tools/touchscreenctl/Changes.h"

#include <algorithm>
#include <string_view>

#include "controller/link/ControllerCommands.h"
#include "controller/settings/VirtualButtonModel.h"

namespace touchscreenctl {

namespace {

using controller::link::ControllerConfig;

bool WriteSection(controller::link::ControllerLink& link, Section section) {
    using namespace controller::link;
    switch (section) {
        case Section::FeedbackSound:
            return WriteFeedbackSound(link);
        case Section::VirtualButton:
            return WriteButtonMode(link);
        case Section::PowerSave:
            return WritePowerSave(link);
        case Section::Calibration:
            return WriteCalibration(link);
    }
    return false;
}

// The s.Of test limits the copy to settings that belong to the section, whatever else SettingsOf
// yields. Differs filters the same way, so what is compared is also what is copied.
void CopySection(const ControllerConfig& from, ControllerConfig& to, Section section) {
    for (const Setting& s : SettingsOf(section)) {
        if (s.Of == section) {
            s.Put(to, s.Get(from));
        }
    }
}

bool Differs(const ControllerConfig& a, const ControllerConfig& b, Section section) {
    for (const Setting& s : SettingsOf(section)) {
        if (s.Of == section && s.Get(a) != s.Get(b)) {
            return true;
        }
    }
    return false;
}

const GivenSetting* Find(const GivenSettings& values, std::string_view name) {
    for (const GivenSetting& v : values) {
        if (v.Of->Name == name) {
            return &v;
        }
    }
    return nullptr;
}

// "the calibration and the power save"
std::string Names(const std::vector<Section>& sections) {
    std::string text;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        // i == 0 is tested first, so a single name gets no "and"; three names give "the A, the B
        // and the C".
        text += (i == 0                     ? ""
                 : i + 1 == sections.size() ? " and "
                                            : ", ") +
                std::string("the ") + SectionName(sections[i]);
    }
    return text;
}

}  // namespace

Failure MakePlan(const ControllerConfig& current, const GivenSettings& values,
                 const std::vector<Section>& order, const std::string& where, Plan& plan) {
    // Target starts as a copy of Current, so settings that were not given compare equal later. On
    // failure Changed stays empty, though Target may already hold given values.
    plan.Current = current;
    plan.Target = current;
    plan.Changed.clear();
    bool button = false;
    for (const GivenSetting& v : values) {
        v.Of->Put(plan.Target, v.Value.Raw);
        button = button || v.Of->Of == Section::VirtualButton;
    }
    ControllerConfig& t = plan.Target;
    // Mode and right button are read from the target, so either may come from the controller
    // instead of the user. With drag-drop stored and only right-button given as 1,
    // RightButtonAuto[0] becomes 1 as well. If no virtual button setting was given, the stored
    // pair is left alone even where it disagrees.
    if (button && t.ButtonMode == controller::settings::VirtualButtonModel::DragDropMode &&
        t.RightButtonFunction <= 1) {
        const GivenSetting* automatic = Find(values, "auto");
        if (automatic == nullptr) {
            t.RightButtonAuto[0] = t.RightButtonFunction;
        } else if (!automatic->Value.RawForm && automatic->Value.Raw != t.RightButtonFunction) {
            const Setting& s = *automatic->Of;
            const char* rb = t.RightButtonFunction == 1 ? "on" : "off";
            return {status::Usage,
                    where + automatic->Where + "auto=" + s.Format(automatic->Value.Raw) +
                        " is not offered with mode=drag-drop and right-button=" + rb +
                        ": there auto follows right-button, as in the dialog "
                        "(auto=raw:" +
                        std::to_string(automatic->Value.Raw) +
                        " stores the number as it is); nothing was written"};
        }
    }
    // Only sections named in order can be marked, and a given value equal to the stored one causes
    // no write.
    for (const Section section : order) {
        if (Differs(current, t, section)) {
            plan.Changed.push_back(section);
        }
    }
    return {};
}

Failure WritePlan(Controller& controller, const Plan& plan) {
    auto& link = controller.Link();
    std::vector<Section> written;
    for (const Section section : plan.Changed) {
        CopySection(plan.Target, link.Config, section);
        if (WriteSection(link, section)) {
            written.push_back(section);
            continue;
        }
        // The message is made before anything is put back, because it quotes the link's last
        // error, which the writes below can replace.
        Failure failure =
            controller.Failed(std::string("cannot write the ") + SectionName(section));
        // The refused section is restored in link.Config only; it is not sent again.
        CopySection(plan.Current, link.Config, section);
        std::vector<Section> putBack;
        std::string lost;
        // Undoes the writes newest first and goes on after a failure, so as much as possible is
        // restored. Only the first failure is told. If A and B were written and C fails, B is put
        // back, then A.
        for (auto it = written.rbegin(); it != written.rend(); ++it) {
            CopySection(plan.Current, link.Config, *it);
            if (WriteSection(link, *it)) {
                putBack.push_back(*it);
            } else if (lost.empty()) {
                lost = "; putting back the " + std::string(SectionName(*it)) +
                       " failed too: " + controller.Reason() +
                       ", so the controller holds part of the change";
            }
        }
        // Back to the order of writing, so the message names A before B.
        std::reverse(putBack.begin(), putBack.end());
        if (!putBack.empty()) {
            failure.Message +=
                "; " + Names(putBack) + (putBack.size() > 1 ? " were" : " was") + " put back";
        }
        failure.Message += lost;
        return failure;
    }
    // This replaces link.Config with what the controller reports, so the comparison below needs
    // plan.Target for the values sent. From here on a failure puts nothing back.
    if (Failure f = controller.ReadBack()) {
        return f;
    }
    const ControllerConfig& now = link.Config;
    for (const Section section : written) {
        for (const Setting& s : SettingsOf(section)) {
            if (s.Of == section && s.Get(now) != s.Get(plan.Target)) {
                return {status::Failed, controller.Name() + ": the controller did not keep the " +
                                            SectionName(section) + ": " + s.Name + " reads " +
                                            s.Format(s.Get(now)) + ", " +
                                            s.Format(s.Get(plan.Target)) + " was sent"};
            }
        }
    }
    return {};
}

std::vector<std::string> ChangeLines(const Plan& plan) {
    std::vector<std::string> lines;
    for (const Section section : plan.Changed) {
        for (const Setting& s : SettingsOf(section)) {
            if (s.Of == section && s.Get(plan.Target) != s.Get(plan.Current)) {
                lines.push_back(std::string(s.Name) + ": " + s.Format(s.Get(plan.Current)) +
                                " -> " + s.Format(s.Get(plan.Target)));
            }
        }
    }
    return lines;
}

// The section summaries come from after, while from and to come from the plan. A caller can
// therefore pass the planned target or the configuration read back.
Json PlanJson(const Controller& controller, const Plan& plan, bool dryRun,
              const ControllerConfig& after) {
    Json document = Document();
    document["device"] = DeviceJson(controller.Row());
    document["dry_run"] = dryRun;
    document["changed"] = !plan.Changed.empty();
    Json sections = Json::object();
    for (const Section section : AllSections()) {
        Json json = SectionJson(after, section);
        const bool changed =
            std::find(plan.Changed.begin(), plan.Changed.end(), section) != plan.Changed.end();
        json["changed"] = changed;
        Json changes = Json::array();
        for (const Setting& s : SettingsOf(section)) {
            // The changed test matters when Target differs in a section that was not in MakePlan's
            // order: such a section reports false and an empty list.
            if (changed && s.Of == section && s.Get(plan.Target) != s.Get(plan.Current)) {
                changes.push_back({{"setting", SettingKey(s)},
                                   {"from", ValueJson(s, plan.Current)},
                                   {"to", ValueJson(s, plan.Target)}});
            }
        }
        json["changes"] = std::move(changes);
        sections[SectionKey(section)] = std::move(json);
    }
    document["sections"] = std::move(sections);
    return document;
}

}  // namespace touchscreenctl
