#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Compiles a schema of GNOME's mouse settings into folder, so GSettings can
// be tried without GNOME installed. range: e.g. "100 2500", empty for none.
// False when glib-compile-schemas is missing or fails.
inline bool CompileMouseSchema(const std::string& compiler, const std::filesystem::path& folder,
                               const std::string& range = {}, bool withDoubleClick = true) {
    if (compiler.empty()) {
        return false;
    }
    std::filesystem::create_directories(folder);
    std::ofstream xml(folder / "org.gnome.desktop.peripherals.gschema.xml");
    xml << "<schemalist>\n"
           "  <schema id=\"org.gnome.desktop.peripherals.mouse\""
           " path=\"/org/gnome/desktop/peripherals/mouse/\">\n";
    if (withDoubleClick) {
        xml << "    <key name=\"double-click\" type=\"i\"><default>400</default>";
        if (!range.empty()) {
            const auto space = range.find(' ');
            xml << "<range min=\"" << range.substr(0, space) << "\" max=\""
                << range.substr(space + 1) << "\"/>";
        }
        xml << "</key>\n";
    }
    xml << "    <key name=\"drag-threshold\" type=\"i\"><default>8</default></key>\n"
           "  </schema>\n"
           "</schemalist>\n";
    xml.close();
    const std::string command = "'" + compiler + "' '" + folder.string() + "' 2>&1";
    return std::system(command.c_str()) == 0;
}
