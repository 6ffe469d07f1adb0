// The model file (.kmd): its error report, the layout a window supplies at save time, and the
// in-memory reader and writer behind AhpHierarchy::LoadFromFile / SaveToFile.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class AhpHierarchy;

// Why a model file could not be read or written. line is 1-based, 0 when no line is concerned
// (the file could not be opened, created or replaced).
struct ModelFileError {
    std::string file;
    int line = 0;
    std::string message;

    // "FILE: line N: what", or "FILE: what" without a line; ready for a message box or stderr.
    std::string text() const;
};

// What the window showing a model supplies when the model is saved: the content position
// (top-left corner, scroll offsets included) of every node, and the reference-bar settings
// of every criterion node. Keys the layout does not know keep the values stored in the model.
class IModelLayout {
public:
    struct Position {
        int X = 0;
        int Y = 0;
    };
    struct ReferenceBar {
        int Index = 1;
        int Length = 0;
    };

    virtual ~IModelLayout() = default;
    virtual std::optional<Position> NodePosition(const std::string& key) const = 0;
    virtual std::optional<ReferenceBar> NodeReferenceBar(const std::string& key) const = 0;
};

// Reads a model from the text of a file; fileName is only used in error reports. On success
// the model is fully calculated. On failure returns none and, when error is given, fills it;
// a model is never returned half-read.
std::unique_ptr<AhpHierarchy> LoadModelFromText(std::string_view text, const std::string& fileName,
                                                ModelFileError* error = nullptr);

// Writes the model as the text of a file (CRLF lines). With a layout the nodes' positions and
// reference-bar settings are taken from it and stored into the model first; without one the
// stored values are written. Like the save itself, this makes the current method's saved
// statement matrix equal to the active one. Fails (and leaves text empty) only when the model
// holds something the file cannot represent: a value that is not finite, or a name that would
// read back as a different line (one holding a line break, or "END" in a list of names).
bool SaveModelToText(AhpHierarchy& model, std::string& text, const IModelLayout* layout = nullptr,
                     ModelFileError* error = nullptr);
