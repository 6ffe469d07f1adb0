/*
 * Converts a model to and from a line-based text of keyword sections. Loading goes through Reader,
 * which walks the lines once, creates criteria at their first mention and records links as stated;
 * finish() then completes both sides of each link, rejects cycles and restores the chain order
 * before Calculation runs. Saving goes through Writer, which builds the whole text in memory
 * before anything reaches the disk. Both stop at the first fault by passing false up the calls,
 * and the caller gets one ModelFileError. Name lists end with "END", number blocks with a numeric
 * terminator line.
 */
#include "model/modelfile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "model/ahphierarchy.h"
#include "model/modelfileio.h"
#include "model/modelfilelines.h"
#include "model/numformat.h"

namespace {

// Reader compares whole lines with these texts and Writer emits them, so changing one makes files
// already saved lose that section on reading: unknown lines are skipped without an error.
const std::string KwHierarchy = "HIERARCHY";
const std::string KwTopGoal = "TOPGOAL";
const std::string KwAlternatives = "ALTERNATIVES";
const std::string KwGoal = "GOAL";
const std::string KwReferenceBar = "REFERENCE BAR";
const std::string KwSuperGoals = "SUPERGOALS";
const std::string KwSubGoals = "SUBGOALS";
const std::string KwKivarConstraints = "KIVAR CONSTRAINTS";
const std::string KwConstraints = "CONSTRAINTS";
const std::string KwSmartConstraints = "SMART CONSTRAINTS";
const std::string KwValueIntervals = "VALUE INTERVALS";
const std::string KwEnd = "END";
const std::string KwWeights = "WEIGHTS";
const std::string KwKivar = "KIVAR";
const std::string KwPairs = "PAIRS";
const std::string KwSmart = "SMART";

// Keywords count only when the whole line equals them: no blanks around, case-sensitive.
// (Only the first NameLength characters of a line are looked at, which no keyword exceeds.)
bool isKeyword(std::string_view line, const std::string& keyword) {
    return line == keyword;
}

std::string quote(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Reads one "HIERARCHY" section after another; the model of the last one is kept. Any fault
// abandons the whole file: a caller gets a complete model or none.
class Reader {
public:
    Reader(std::string_view text, std::string fileName)
        : m_lines(text), m_fileName(std::move(fileName)) {}

    std::unique_ptr<AhpHierarchy> run(ModelFileError* error);

private:
    // Returns false so that a caller can write "return fail(...)". A negative line means the line
    // read last; 0 is kept as it is and makes ModelFileError::text() leave the line number out.
    bool fail(std::string message, int line = -1) {
        m_error.file = m_fileName;
        m_error.line = line < 0 ? m_lines.lineNumber() : line;
        m_error.message = std::move(message);
        return false;
    }
    // A line the layout requires (caption, position, name): false at the end of the file.
    bool required(std::string_view& line, const std::string& what) {
        if (m_lines.atEnd())
            return fail("the file ends where " + what + " should follow", m_lines.lineNumber());
        line = m_lines.next();
        return true;
    }
    // "END" closes every list of names, so a criterion of that name could never be listed
    // as a sub- or super-criterion.
    bool nameFitsLists(std::string_view line) {
        // Compares the cut name, because the cut form is what is stored and later written into the
        // lists.
        if (AhpObject::CutName(line) == KwEnd)
            return fail("\"END\" cannot be the name of a criterion");
        return true;
    }
    bool readInt16(LineNumberScanner& scanner, std::int16_t& value, const char* what);
    bool readPosition(AhpObject& object);

    bool readModel(AhpHierarchy& model);
    bool readAlternatives(AhpHierarchy& model);
    bool readGoal(AhpHierarchy& model, AhpGoal& goal);
    bool readLinks(AhpHierarchy& model, AhpGoal& goal, bool subGoals);
    bool readStatements(TRatioMatrix& s);
    bool readRatings(AhpGoal& goal);
    bool addLink(AhpGoal& parent, AhpGoal& child, bool onParentSide, int line);
    bool completeLinks(AhpHierarchy& model);
    bool finish(AhpHierarchy& model);

    ModelFileLines m_lines;
    std::string m_fileName;
    ModelFileError m_error;
    // Criteria in the order of their first "GOAL" section, so that a save writes them back in
    // the order they were read.
    std::vector<std::string> m_sectionOrder;
    // Sub-criterion links (parent, child) with the line that first stated each.
    std::map<std::pair<AhpGoal*, AhpGoal*>, int> m_links;
    // Needed beside m_links because that map is sorted by pointer value, which would make the
    // order of completed links differ from run to run.
    std::vector<std::pair<AhpGoal*, AhpGoal*>> m_linkOrder; // the same links in file order
};

// Each section is built in a model of its own and replaces the result only after finish() has
// accepted it. A fault in a later section therefore also discards an earlier good model.
std::unique_ptr<AhpHierarchy> Reader::run(ModelFileError* error) {
    std::unique_ptr<AhpHierarchy> result;
    bool ok = true;
    while (ok && !m_lines.atEnd()) {
        if (!isKeyword(m_lines.next(), KwHierarchy))
            continue; // summary section and anything else outside a model
        auto model = std::make_unique<AhpHierarchy>();
        // These still describe the section before; m_links and m_linkOrder hold pointers to
        // criteria of that other model, so they must be empty before a new one is read.
        m_sectionOrder.clear();
        m_links.clear();
        m_linkOrder.clear();
        ok = readModel(*model) && finish(*model);
        if (ok)
            result = std::move(model);
    }
    // Reached with ok still true only when no section was found, so the message of an earlier
    // fault is not overwritten.
    if (ok && !result)
        ok = fail("no \"HIERARCHY\" line: this is not a model file", 0);
    if (!ok) {
        if (error)
            *error = m_error;
        return nullptr;
    }
    // Runs once, on the model that is kept, when links and active statements are final.
    result->Calculation();
    return result;
}

// Reads into an int first, so that a value such as 40000 is reported as out of range instead of
// being narrowed to a wrong position.
bool Reader::readInt16(LineNumberScanner& scanner, std::int16_t& value, const char* what) {
    int v = 0;
    if (!scanner.readInt(v))
        return fail(std::string(what) + ": " + scanner.error());
    if (v < std::numeric_limits<std::int16_t>::min() ||
        v > std::numeric_limits<std::int16_t>::max())
        return fail(std::string(what) + ": " + std::to_string(v) +
                    " is out of range (-32768 to 32767)");
    value = static_cast<std::int16_t>(v);
    return true;
}

bool Reader::readPosition(AhpObject& object) {
    std::string_view line;
    if (!required(line, "the position of " + quote(object.Name)))
        return false;
    LineNumberScanner scanner(line);
    return readInt16(scanner, object.X, "position x") && readInt16(scanner, object.Y, "position y");
}

// Lines that match no keyword are passed over, and the end of the file closes the model just as
// "END" does.
bool Reader::readModel(AhpHierarchy& model) {
    std::string_view line;
    if (!required(line, "the model name"))
        return false;
    model.Name = AhpObject::CutName(line);
    while (!m_lines.atEnd()) {
        line = m_lines.next();
        if (isKeyword(line, KwEnd))
            return true;
        if (isKeyword(line, KwKivar)) {
            model.Method = WeightingMethod::KIVAR;
        } else if (isKeyword(line, KwPairs)) {
            model.Method = WeightingMethod::PAIRS;
        } else if (isKeyword(line, KwSmart)) {
            model.Method = WeightingMethod::SMART;
        } else if (isKeyword(line, KwGoal)) {
            if (!required(line, "the name of a criterion"))
                return false;
            if (!nameFitsLists(line))
                return false;
            // The criterion may exist already, made by a "TOPGOAL" line or by another criterion's
            // list. Its caption is empty until readGoal fills it in.
            AhpGoal* goal = model.FindOrCreateGoal(AhpObject::CutName(line), "");
            // A second section of the same name updates the same criterion but keeps the place of
            // the first one.
            if (std::find(m_sectionOrder.begin(), m_sectionOrder.end(), goal->Name) ==
                m_sectionOrder.end())
                m_sectionOrder.push_back(goal->Name);
            if (!readGoal(model, *goal))
                return false;
        } else if (isKeyword(line, KwTopGoal)) {
            if (!required(line, "the name of the top criterion") || !nameFitsLists(line))
                return false;
            const std::string name = AhpObject::CutName(line);
            // Writer puts the top criterion ahead of the sections, so it is normally not known yet
            // and has to be created before SetTopGoal can find it.
            model.FindOrCreateGoal(name, "");
            model.SetTopGoal(name);
        } else if (isKeyword(line, KwAlternatives)) {
            if (!readAlternatives(model))
                return false;
        }
    }
    return true;
}

bool Reader::readAlternatives(AhpHierarchy& model) {
    while (!m_lines.atEnd()) {
        const std::string_view nameLine = m_lines.next();
        if (isKeyword(nameLine, KwEnd))
            return true;
        const std::string name = AhpObject::CutName(nameLine);
        // Taken before the caption and position are read, so that the errors below point at the
        // line with the name.
        const int nameLineNumber = m_lines.lineNumber();
        std::string_view line;
        // The first entry of a name wins. Its caption and position lines still have to be
        // consumed, or the caption would be taken for the next name.
        if (model.FindAlternative(name) != nullptr) {
            // A repeated name: its entry is skipped whole.
            if (!required(line, "the caption of " + quote(name)) ||
                !required(line, "the position of " + quote(name)))
                return false;
            continue;
        }
        // Checked apart from AddAlternative, which returns nullptr for a full model without
        // telling why.
        if (model.Alternatives.Count() >= MaxItems)
            return fail("a model holds at most " + std::to_string(MaxItems) + " alternatives; " +
                            quote(name) + " would be the eleventh",
                        nameLineNumber);
        if (!required(line, "the caption of " + quote(name)))
            return false;
        AhpObject* alternative = model.AddAlternative(name, AhpObject::CutCaption(line));
        if (alternative == nullptr)
            return fail("alternative " + quote(name) + " cannot be added", nameLineNumber);
        if (!readPosition(*alternative))
            return false;
    }
    return true;
}

// Sections in a criterion may come in any order, and a repeated statement block adds to the matrix
// filled so far, as nothing is cleared here.
bool Reader::readGoal(AhpHierarchy& model, AhpGoal& goal) {
    std::string_view line;
    if (!required(line, "the caption of " + quote(goal.Name)))
        return false;
    goal.Caption = AhpObject::CutCaption(line);
    if (!readPosition(goal))
        return false;
    while (!m_lines.atEnd()) {
        line = m_lines.next();
        if (isKeyword(line, KwEnd))
            return true;
        if (isKeyword(line, KwReferenceBar)) {
            if (!required(line, "the reference bar of " + quote(goal.Name)))
                return false;
            LineNumberScanner scanner(line);
            if (!readInt16(scanner, goal.ReferenceIndex, "reference position") ||
                !readInt16(scanner, goal.ReferenceLength, "reference bar length"))
                return false;
        } else if (isKeyword(line, KwSuperGoals) || isKeyword(line, KwSubGoals)) {
            if (!readLinks(model, goal, isKeyword(line, KwSubGoals)))
                return false;
        } else if (isKeyword(line, KwKivarConstraints) || isKeyword(line, KwConstraints)) {
            // Both keywords fill the same matrix because PAIRS and KIVAR share one saved slot.
            // Writer uses only the longer keyword.
            if (!readStatements(goal.SavedRatioStatements))
                return false;
        } else if (isKeyword(line, KwSmartConstraints)) {
            if (!readStatements(goal.SavedSmartStatements))
                return false;
        } else if (isKeyword(line, KwValueIntervals)) {
            if (!readRatings(goal))
                return false;
        }
        // After every keyword line, known or not, the active matrix follows the current
        // method's saved one.
        goal.LoadActiveStatements();
    }
    return true;
}

// A name may refer to a criterion whose section comes later; it is created here and completed
// there. In the section of A, the line "B" makes A the parent under "SUBGOALS" and the child under
// "SUPERGOALS".
bool Reader::readLinks(AhpHierarchy& model, AhpGoal& goal, bool subGoals) {
    while (!m_lines.atEnd()) {
        const std::string_view line = m_lines.next();
        if (isKeyword(line, KwEnd))
            return true;
        AhpGoal* other = model.FindOrCreateGoal(AhpObject::CutName(line), "");
        AhpGoal& parent = subGoals ? goal : *other;
        AhpGoal& child = subGoals ? *other : goal;
        if (!addLink(parent, child, subGoals, m_lines.lineNumber()))
            return false;
    }
    return true;
}

// Records one side of a link as the file states it: the parent's SUBGOALS block fixes the
// children's positions, a SUPERGOALS block the parents' order. The other sides are completed
// in finish().
bool Reader::addLink(AhpGoal& parent, AhpGoal& child, bool onParentSide, int line) {
    // Caught here because the error can still name the exact line.
    if (&parent == &child)
        return fail("criterion " + quote(parent.Name) + " cannot be its own sub-criterion", line);
    // Both ends of a link normally state it. emplace keeps the line of the first statement, and
    // the pair enters m_linkOrder just once.
    if (m_links.emplace(std::make_pair(&parent, &child), line).second)
        m_linkOrder.push_back({&parent, &child});
    AhpObjectArray<AhpGoal>& list = onParentSide ? parent.SubGoals : child.SuperGoals;
    AhpGoal* entry = onParentSide ? &child : &parent;
    // A name repeated in a list is accepted and keeps its first position, which matters because
    // statement positions refer to places in SubGoals.
    if (list.IndexOf(entry) != 0)
        return true;
    if (list.Count() >= MaxItems)
        return fail("criterion " + quote(onParentSide ? parent.Name : child.Name) +
                        " would have more than " + std::to_string(MaxItems) +
                        (onParentSide ? " sub-criteria" : " super-criteria"),
                    line);
    list.Add(entry);
    return true;
}

// Every link ends up on both sides, and no criterion may be its own ancestor (a calculation
// would then never end).
bool Reader::completeLinks(AhpHierarchy& model) {
    // Completed entries are appended behind those a block listed itself, so positions stated in
    // the file do not shift.
    for (const auto& [parentPtr, childPtr] : m_linkOrder) {
        AhpGoal& parent = *parentPtr;
        AhpGoal& child = *childPtr;
        const int line = m_links[{parentPtr, childPtr}];
        // The pair is already in m_links, so addLink does not append to m_linkOrder here. Growing
        // that vector inside this loop would invalidate the iteration.
        if (parent.SubGoals.IndexOf(&child) == 0 && !addLink(parent, child, true, line))
            return false;
        if (child.SuperGoals.IndexOf(&parent) == 0 && !addLink(parent, child, false, line))
            return false;
    }
    // Depth-first search over SubGoals; a sub-criterion still on the path closes a cycle.
    enum class Mark { None, OnPath, Done };
    // A criterion not yet in the map reads as Mark::None, because operator[] zero-initialises the
    // value and None is the first enumerator.
    std::map<const AhpGoal*, Mark> mark;
    struct Frame {
        AhpGoal* goal;
        int next;
    };
    // Starts from every criterion, not just the top one, since a cycle may lie in a part that the
    // top criterion does not reach.
    for (AhpGoal* root : model.Goals) {
        if (mark[root] != Mark::None)
            continue;
        // The path is kept as an explicit stack; next is the 1-based position of the sub-criterion
        // to visit when the frame is on top again.
        std::vector<Frame> path{{root, 1}};
        mark[root] = Mark::OnPath;
        while (!path.empty()) {
            // The reference holds only until the push_back below, which may move the frames; it is
            // fetched anew on each pass.
            Frame& f = path.back();
            if (f.next > f.goal->SubGoals.Count()) {
                // Done means that everything below has been searched without a cycle, so a
                // criterion reached again through another parent is not searched twice.
                mark[f.goal] = Mark::Done;
                path.pop_back();
                continue;
            }
            AhpGoal* child = f.goal->SubGoals[f.next++];
            if (mark[child] == Mark::OnPath) {
                // The cycle runs along the path from child to f.goal and back to child; the
                // link read last is the one that closed it.
                std::size_t at = 0;
                // Ends without a bounds check because a criterion marked OnPath has a frame in
                // path.
                while (path[at].goal != child)
                    ++at;
                AhpGoal* parent = f.goal;
                AhpGoal* below = child;
                int line = m_links[{parent, below}];
                for (std::size_t k = at; k + 1 < path.size(); ++k) {
                    const int l = m_links[{path[k].goal, path[k + 1].goal}];
                    if (l > line) {
                        line = l;
                        parent = path[k].goal;
                        below = path[k + 1].goal;
                    }
                }
                return fail("linking " + quote(below->Name) + " below " + quote(parent->Name) +
                                " makes a cycle: " + quote(parent->Name) + " is already below " +
                                quote(below->Name),
                            line);
            }
            if (mark[child] == Mark::None) {
                mark[child] = Mark::OnPath;
                path.push_back({child, 1});
            }
        }
    }
    return true;
}

// A line holds i, the bound and j, in that order, and is stored with the indices swapped: "2 3 1"
// sets s[1][2] to 3. When a pair occurs twice the later line wins.
bool Reader::readStatements(TRatioMatrix& s) {
    while (!m_lines.atEnd()) {
        LineNumberScanner scanner(m_lines.next());
        int i = 0;
        int j = 0;
        double v = 0;
        if (!scanner.readInt(i))
            return fail("statement: " + scanner.error());
        // Only the first number decides, so the rest of a terminator line is not examined.
        if (i <= 0)
            return true; // the terminator line "0 0 0"
        if (!scanner.readReal(v))
            return fail("statement: " + scanner.error());
        if (!scanner.readInt(j))
            return fail("statement: " + scanner.error());
        if (i > MaxItems || j < 1 || j > MaxItems)
            return fail("statement " + std::to_string(i) + " " + std::to_string(j) +
                        ": positions run from 1 to " + std::to_string(MaxItems));
        // Written as a negated comparison so that a NaN is refused too.
        if (!(v > 0))
            return fail("statement " + std::to_string(i) + " " + std::to_string(j) +
                        ": a ratio bound must be positive, not " + FormatSummaryValue(v));
        s[j][i] = v;
    }
    return true;
}

// Ratings carry no position of their own: the first line belongs to alternative 1, the second to
// alternative 2. Ratings without a line keep the value they had.
bool Reader::readRatings(AhpGoal& goal) {
    int k = 0;
    while (!m_lines.atEnd()) {
        LineNumberScanner scanner(m_lines.next());
        double lower = 0;
        double upper = 0;
        if (!scanner.readReal(lower))
            return fail("rating: " + scanner.error());
        // Tested before the upper end is read; a lower end of exactly -1 therefore cannot be
        // stored as a rating.
        if (lower == -1.0)
            return true; // the terminator line "-1 -1"
        if (!scanner.readReal(upper))
            return fail("rating: " + scanner.error());
        if (k >= MaxItems)
            return fail("criterion " + quote(goal.Name) + " has more than " +
                        std::to_string(MaxItems) + " ratings");
        goal.Ratings[++k].Init(lower, upper);
    }
    return true;
}

// Links come first because a refused link or a cycle makes the rest pointless. The chain is
// rebuilt last, after the loops that iterate over it.
bool Reader::finish(AhpHierarchy& model) {
    if (!completeLinks(model))
        return false;
    // The statements in force are those of the method the model ends with, wherever the
    // method line stood.
    for (AhpGoal* goal : model.Goals)
        goal->LoadActiveStatements();
    // Chain order: criteria with a section in the order of their sections (what the writer
    // wrote), then the ones only named, newest first.
    std::vector<std::string> order = m_sectionOrder;
    for (AhpGoal* goal : model.Goals)
        if (std::find(order.begin(), order.end(), goal->Name) == order.end())
            order.push_back(goal->Name);
    std::vector<std::unique_ptr<AhpGoal>> goals;
    // Works from the collected names, since taking criteria out while iterating over the chain
    // would disturb the iteration.
    for (const std::string& name : order)
        goals.push_back(model.Goals.Extract(name));
    // InsertHead puts each criterion in front of the others, so the list is walked backwards: for
    // the order A, B, C it inserts C, B, A and the chain reads A, B, C.
    for (auto it = goals.rbegin(); it != goals.rend(); ++it)
        model.Goals.InsertHead(std::move(*it));
    return true;
}

// --- writer ---

class Writer {
public:
    explicit Writer(AhpHierarchy& model) : m_model(model) {}
    bool run(const IModelLayout* layout, std::string& text, ModelFileError* error);

private:
    void line(std::string_view s) {
        m_out.append(s);
        m_out.append("\r\n");
    }
    bool fail(std::string message) {
        m_error = std::move(message);
        return false;
    }
    // Appends to the caller's partly built line, and refuses infinities and NaN before they get
    // into the text.
    bool value(double v, const std::string& where, std::string& into) {
        if (!std::isfinite(v))
            return fail(where + " is not a finite number");
        into += FormatStatementValue(v);
        return true;
    }
    bool text(std::string_view s, const std::string& what) {
        // The format gives each text exactly one line; a break inside a caption would shift every
        // line after it on reading.
        if (s.find('\n') != std::string_view::npos)
            return fail(what + " holds a line break");
        line(s);
        return true;
    }
    bool listedName(std::string_view s, const std::string& what) {
        // The reader would take such an entry for the end of the list and misread the names that
        // follow.
        if (s == KwEnd)
            return fail(what + " \"END\" cannot be stored in a list of names");
        return text(s, what);
    }
    bool statements(const AhpGoal& goal, const TRatioMatrix& s);
    bool goalSection(AhpGoal& goal, const IModelLayout* layout);

    AhpHierarchy& m_model;
    std::string m_out;
    std::string m_error;
};

// Writes into the model itself, so saving with a layout also updates the stored positions. An
// object for which the layout has no position keeps its old one.
void applyLayout(AhpObject& object, const IModelLayout* layout) {
    if (!layout)
        return;
    if (const auto p = layout->NodePosition(object.Name)) {
        // Limits the value to what readInt16 accepts: 40000 is stored as 32767.
        auto clamp16 = [](int v) {
            return static_cast<std::int16_t>(
                std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(),
                                std::numeric_limits<std::int16_t>::max()));
        };
        object.X = clamp16(p->X);
        object.Y = clamp16(p->Y);
    }
}

std::string positionLine(const AhpObject& object) {
    return std::to_string(object.X) + " " + std::to_string(object.Y);
}

// Mirrors readStatements: with s[1][2] at 3 the line starts with 2 and ends with 1. Entries at or
// above FiniteLimit count as not stated and get no line.
bool Writer::statements(const AhpGoal& goal, const TRatioMatrix& s) {
    for (int i = 1; i <= MaxItems; ++i)
        for (int j = 1; j <= MaxItems; ++j)
            if (s[j][i] < FiniteLimit) {
                std::string l = std::to_string(i) + " ";
                if (!value(s[j][i],
                           "statement " + std::to_string(i) + " " + std::to_string(j) + " of " +
                               quote(goal.Name),
                           l))
                    return false;
                line(l + " " + std::to_string(j));
            }
    // The leading 0 is what stops readStatements, as positions start at 1.
    line("0 " + FormatStatementValue(0.0) + " 0");
    return true;
}

bool Writer::goalSection(AhpGoal& goal, const IModelLayout* layout) {
    applyLayout(goal, layout);
    if (layout)
        if (const auto bar = layout->NodeReferenceBar(goal.Name)) {
            goal.ReferenceIndex = static_cast<std::int16_t>(std::clamp(bar->Index, -32768, 32767));
            goal.ReferenceLength =
                static_cast<std::int16_t>(std::clamp(bar->Length, -32768, 32767));
        }
    line(KwGoal);
    if (!text(goal.Name, "the name of criterion " + quote(goal.Name)) ||
        !text(goal.Caption, "the caption of criterion " + quote(goal.Name)))
        return false;
    line(positionLine(goal));
    line(KwReferenceBar);
    line(std::to_string(goal.ReferenceIndex) + " " + std::to_string(goal.ReferenceLength));
    if (!goal.SuperGoals.Empty()) {
        line(KwSuperGoals);
        for (const AhpGoal* g : goal.SuperGoals)
            if (!listedName(g->Name, "criterion"))
                return false;
        line(KwEnd);
    }
    if (!goal.SubGoals.Empty()) {
        line(KwSubGoals);
        for (const AhpGoal* g : goal.SubGoals)
            if (!listedName(g->Name, "criterion"))
                return false;
        line(KwEnd);
    }
    // The active matrix may hold statements not yet copied to its saved slot. Both slots are
    // written below, so this has to come first or those statements would be missing from the file.
    goal.SaveActiveStatements();
    line(KwKivarConstraints);
    if (!statements(goal, goal.SavedRatioStatements))
        return false;
    line(KwSmartConstraints);
    if (!statements(goal, goal.SavedSmartStatements))
        return false;
    // One line per alternative in position order, which is how readRatings assigns them. A
    // criterion with sub-criteria gets no such block.
    if (goal.IsLeaf()) {
        line(KwValueIntervals);
        for (int k = 1; k <= m_model.Alternatives.Count(); ++k) {
            std::string l;
            const std::string where = "rating " + std::to_string(k) + " of " + quote(goal.Name);
            if (!value(goal.Ratings[k].Lower, where, l))
                return false;
            l += " ";
            if (!value(goal.Ratings[k].Upper, where, l))
                return false;
            line(l + " ");
        }
        line("-1 -1");
    }
    line(KwEnd);
    return true;
}

bool Writer::run(const IModelLayout* layout, std::string& result, ModelFileError* error) {
    // On failure the result is emptied, so that no partial text is handed out. The file name is
    // left blank here for SaveToFile to fill in.
    auto done = [&](bool ok) {
        if (ok) {
            result = std::move(m_out);
        } else {
            result.clear();
            if (error)
                *error = ModelFileError{{}, 0, "cannot save: " + m_error};
        }
        return ok;
    };
    line(KwHierarchy);
    if (!text(m_model.Name, "the model name"))
        return done(false);
    // Stands ahead of the criteria, so the method is already set when readGoal loads their active
    // statements.
    switch (m_model.Method) {
    case WeightingMethod::KIVAR:
        line(KwKivar);
        break;
    case WeightingMethod::PAIRS:
        line(KwPairs);
        break;
    case WeightingMethod::SMART:
        line(KwSmart);
        break;
    }
    if (m_model.TopGoal) {
        line(KwTopGoal);
        if (!text(m_model.TopGoal->Name, "the name of the top criterion"))
            return done(false);
    }
    if (!m_model.Alternatives.Empty()) {
        line(KwAlternatives);
        for (AhpObject* a : m_model.Alternatives) {
            applyLayout(*a, layout);
            if (!listedName(a->Name, "alternative") ||
                !text(a->Caption, "the caption of alternative " + quote(a->Name)))
                return done(false);
            line(positionLine(*a));
        }
        line(KwEnd);
    }
    for (AhpGoal* goal : m_model.Goals)
        if (goal && !goalSection(*goal, layout))
            return done(false);
    // Closes the model before the summary. Reader::run skips the lines that follow, and none of
    // them can pass for "HIERARCHY", since each value line ends in "]".
    line(KwEnd);
    if (AhpGoal* top = m_model.TopGoal) {
        // Brings the summary up to date with the current statements and ratings; it is output only
        // and is not read back.
        top->FindWeight();
        line(KwWeights);
        const TIntervalArray* values = top->GetWeightPtr();
        for (int k = 1; k <= m_model.Alternatives.Count(); ++k) {
            // Without a value array a default interval is printed, so each alternative still gets
            // its line.
            const TWeightInterval v = values ? (*values)[k] : TWeightInterval{};
            line(m_model.Alternatives[k]->Name + "[" + FormatSummaryValue(v.Lower) + "," +
                 FormatSummaryValue(v.Upper) + "]");
        }
    }
    return done(true);
}

} // namespace

std::string ModelFileError::text() const {
    std::string s = file.empty() ? std::string("model") : file;
    s += ": ";
    if (line > 0)
        s += "line " + std::to_string(line) + ": ";
    return s + message;
}

std::unique_ptr<AhpHierarchy> LoadModelFromText(std::string_view text, const std::string& fileName,
                                                ModelFileError* error) {
    return Reader(text, fileName).run(error);
}

// The model is not const because saving changes it: positions and reference bars from the layout,
// the saved statement slots, and the weights of the top criterion.
bool SaveModelToText(AhpHierarchy& model, std::string& text, const IModelLayout* layout,
                     ModelFileError* error) {
    return Writer(model).run(layout, text, error);
}

std::unique_ptr<AhpHierarchy> AhpHierarchy::LoadFromFile(const std::string& path,
                                                         ModelFileError* error) {
    std::string content;
    std::string message;
    if (!ReadWholeFile(path, content, message)) {
        if (error)
            *error = ModelFileError{path, 0, message};
        return nullptr;
    }
    return LoadModelFromText(content, path, error);
}

bool AhpHierarchy::SaveToFile(const std::string& path, const IModelLayout* layout,
                              ModelFileError* error) {
    std::string text;
    // The complete text is made before the file is touched, so a model that cannot be written
    // leaves the existing file as it was. The error already has its message and needs only the
    // path.
    if (!SaveModelToText(*this, text, layout, error)) {
        if (error)
            error->file = path;
        return false;
    }
    std::string message;
    if (!WriteFileAtomically(path, text, message)) {
        if (error)
            *error = ModelFileError{path, 0, message};
        return false;
    }
    return true;
}
