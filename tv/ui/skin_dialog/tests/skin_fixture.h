// A private settings folder and an application directory with a "Skins" folder.
#pragma once

#include "common/settings/settings.h"
#include "common/skin/skin_container.h"
#include "common/testing/temp_dir.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>
#include <fstream>

namespace tv::ui::testing {

// Fixture for tests that need a "Skins" folder under an application directory in a private
// temporary tree; the folder is created only when a test adds a file.
class SkinFolderTest : public ::testing::Test {
protected:
    // m_dirs is declared before m_appDir, so it is constructed first and root() is usable here;
    // the application directory is then handed to zem::WriteString under APPLICATION_INFO /
    // PATH_NAME.
    SkinFolderTest() : m_appDir((m_dirs.root() / "app").string()) {
        zem::WriteString("APPLICATION_INFO", "PATH_NAME", m_appDir);
    }
    void MakeSkinsFolder() { std::filesystem::create_directories(m_appDir + "/Skins"); }
    // A skin whose top bar is one colour.
    std::string AddSkin(const std::string& name, QColor topColour) {
        MakeSkinsFolder();
        // A 528 x 30 image in the single colour, encoded as PNG into an in-memory byte array
        // through the QBuffer.
        QImage top(528, 30, QImage::Format_RGB32);
        top.fill(topColour);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        top.save(&buffer, "PNG");
        std::string error;
        const std::string path = m_appDir + "/Skins/" + name;
        // The PNG bytes are the only entry of the skin file, under key 152; a failed write fails
        // the test with the writer's message, but the path is still returned.
        EXPECT_TRUE(zem::skin::WriteSkinFile(path, {{152, {png.begin(), png.end()}}}, error)) << error;
        return path;
    }
    void AddFile(const std::string& name, const std::string& text) {
        MakeSkinsFolder();
        // Writes the text as is; the temporary stream is flushed and closed at the end of the
        // statement.
        std::ofstream(m_appDir + "/Skins/" + name) << text;
    }

    zem::testing::PrivateSuiteDirs m_dirs;
    std::string m_appDir;
};

}  // namespace tv::ui::testing
