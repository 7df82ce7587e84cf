// Random source and target trees run through every mode, unattended, and the
// resulting trees compared with a model of the mode written here, from what
// each mode promises the user, not from the engine's code. The trees also
// hold links: symbolic links to folders and files beside the trees and to
// folders inside them, and files with a second name beside the trees (hard
// links); nothing beside the trees may change.
//
// The seeds are fixed; FENDRA_RANDOM_SEEDS (comma-separated numbers) replaces
// them, as scripts/random_trees.sh does for longer runs with fresh seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include "safe_run_support.h"
#include "system/path_text.h"

using namespace safe_run;

namespace {

std::vector<unsigned> Seeds() {
    wchar_t text[1024] = L"";
    if (GetEnvironmentVariableW(L"FENDRA_RANDOM_SEEDS", text, 1024) == 0) return {11, 23, 37, 41};
    std::vector<unsigned> seeds;
    std::wstringstream in(text);
    std::wstring item;
    while (std::getline(in, item, L',')) seeds.push_back(static_cast<unsigned>(std::stoul(item)));
    return seeds;
}

// Names with blanks (one at the end too), umlauts and CJK characters; no two
// differ only in letter case.
const wchar_t* const kNames[] = {
    L"plain.txt", L"with blank.doc", L"\u00c4rger \u00fcber \u00d6l.txt", L"\u65e5\u672c\u8a9e.txt",
    L"\u6570\u636e", L"ends in blank ", L"stra\u00dfe.csv", L"x", L"y.bin", L"\u00e9t\u00e9 \u590f.txt",
};
const wchar_t* const kFolders[] = {L"sub", L"Ordner \u00e4", L"\u6587\u4ef6\u5939", L"two words", L"d "};

// A symbolic link in one of the trees, in a folder both trees have, with a
// name neither tree has otherwise.
struct PlantedLink {
    bool onTarget = false;
    std::wstring path;  // relative to its tree
    bool folder = false;
    std::wstring farEnd;
    Item seen;  // what reading the tree finds there: a folder, or the far end's file
};

struct Pair {
    Tree source, target;
    std::vector<PlantedLink> links;
    // Files of each tree that get a second name beside the trees.
    std::vector<std::wstring> hardLinkedSource, hardLinkedTarget;
};

// Same-time files whose sizes differ are left alone by some modes, so each
// file's fate is drawn from these.
enum class Fate { OnlySource, Same, SourceNewer, TargetNewer, SameTimeOtherSize };

std::string Content(std::mt19937& random, std::size_t size) {
    std::string s(size, ' ');
    for (char& c : s) c = static_cast<char>('a' + random() % 26);
    return s;
}

void AddFolder(std::mt19937& random, Pair& pair, const std::wstring& folder, int depth) {
    auto pick = [&](int n) { return static_cast<int>(random() % n); };
    std::vector<int> names(std::size(kNames));
    for (int i = 0; i < static_cast<int>(names.size()); ++i) names[i] = i;
    std::shuffle(names.begin(), names.end(), random);
    const int files = pick(5);
    auto rel = [&](const std::wstring& name) { return folder.empty() ? name : folder + L"\\" + name; };
    for (int i = 0; i < files; ++i) {
        const std::wstring path = rel(kNames[names[i]]);
        Item s{false, Content(random, random() % 3000), At(pick(500))};
        const int hours = 2 + pick(48);  // never one hour apart (daylight tolerance)
        switch (static_cast<Fate>(pick(5))) {
            case Fate::OnlySource: pair.source[path] = s; break;
            case Fate::Same: pair.source[path] = pair.target[path] = s; break;
            case Fate::SourceNewer:
                pair.source[path] = s;
                pair.target[path] = Item{false, Content(random, random() % 3000), s.writeTime - hours * 36000000000ULL};
                break;
            case Fate::TargetNewer:
                pair.source[path] = s;
                pair.target[path] = Item{false, Content(random, random() % 3000), s.writeTime + hours * 36000000000ULL};
                break;
            case Fate::SameTimeOtherSize:
                pair.source[path] = s;
                pair.target[path] = Item{false, Content(random, s.content.size() + 1 + random() % 50), s.writeTime};
                break;
        }
    }
    // Files on the target only.
    for (int i = files; i < files + pick(3) && i < static_cast<int>(names.size()); ++i)
        pair.target[rel(kNames[names[i]])] = Item{false, Content(random, random() % 2000), At(pick(500))};
    if (depth >= 2) return;
    std::vector<int> folders(std::size(kFolders));
    for (int i = 0; i < static_cast<int>(folders.size()); ++i) folders[i] = i;
    std::shuffle(folders.begin(), folders.end(), random);
    const int subfolders = pick(4);
    for (int i = 0; i < subfolders; ++i) {
        const std::wstring sub = rel(kFolders[folders[i]]);
        const int side = pick(4);  // 0, 1: both sides; 2: source only; 3: target only
        Pair inner;
        AddFolder(random, inner, sub, depth + 1);
        if (side != 3) pair.source[sub] = Item{true};
        if (side != 2) pair.target[sub] = Item{true};
        for (auto& [path, item] : inner.source)
            if (side != 3) pair.source[path] = item;
        for (auto& [path, item] : inner.target) {
            if (side == 2) continue;
            // A target-only folder holds the source's files as target-only files.
            pair.target[path] = item;
        }
        if (side == 3)
            for (auto& [path, item] : inner.source) pair.target.emplace(path, item);
    }
}

std::wstring ParentOf(const std::wstring& path) {
    std::size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// The folders every file needs.
void AddParents(Tree& tree) {
    std::vector<std::wstring> parents;
    for (const auto& [path, item] : tree)
        for (std::wstring p = ParentOf(path); !p.empty(); p = ParentOf(p)) parents.push_back(p);
    for (const auto& p : parents) tree[p] = Item{true};
}

// Draws the links of a pair: up to two on each side, in folders that both
// trees have; and up to two files of each side that get a second name.
void DrawLinks(std::mt19937& random, Pair& pair) {
    auto pick = [&](int n) { return static_cast<int>(random() % n); };
    std::vector<std::wstring> shared{L""};
    for (const auto& [path, item] : pair.source)
        if (item.folder && pair.target.contains(path) && pair.target.at(path).folder) shared.push_back(path);
    int n = 0;
    for (bool onTarget : {false, true}) {
        for (int i = pick(3); i > 0; --i) {
            PlantedLink link;
            link.onTarget = onTarget;
            const std::wstring& folder = shared[pick(static_cast<int>(shared.size()))];
            const std::wstring name = L"link " + std::to_wstring(++n);
            link.path = folder.empty() ? name : folder + L"\\" + name;
            link.folder = pick(2) == 0;
            pair.links.push_back(link);
        }
        const Tree& tree = onTarget ? pair.target : pair.source;
        std::vector<std::wstring> files;
        for (const auto& [path, item] : tree)
            if (!item.folder) files.push_back(path);
        std::shuffle(files.begin(), files.end(), random);
        files.resize(std::min<std::size_t>(files.size(), pick(3)));
        (onTarget ? pair.hardLinkedTarget : pair.hardLinkedSource) = files;
    }
}

bool IsFile(const Tree& t, const std::wstring& path) {
    auto it = t.find(path);
    return it != t.end() && !it->second.folder;
}

// What a one-way update leaves in `to`: missing files arrive, older ones are
// replaced; newer targets and same-time files stay; new folders appear only
// where a file needs them (empty new folders are not made by default).
Tree UpdateModel(const Tree& from, const Tree& to) {
    Tree out = to;
    for (const auto& [path, item] : from) {
        if (item.folder) continue;
        auto t = to.find(path);
        if (t == to.end() || t->second.folder || item.writeTime > t->second.writeTime) out[path] = item;
    }
    AddParents(out);
    return out;
}

// Copy all: every source file replaces its target, whatever the dates.
Tree CopyAllModel(const Tree& from, const Tree& to) {
    Tree out = to;
    for (const auto& [path, item] : from)
        if (!item.folder) out[path] = item;
    AddParents(out);
    return out;
}

// A restore copies every file of the backup back, except kept old versions,
// and deletes nothing.
Tree RestoreModel(const Tree& backup, const Tree& original) { return CopyAllModel(backup, original); }

class RandomTreesTest : public SafeRunTest {
protected:
    // Each run gets folders of its own.
    void Plant(Pair& pair) {
        ++runs_;
        source = tree.Path(L"src" + std::to_wstring(runs_));
        target = tree.Path(L"dst" + std::to_wstring(runs_));
        CreateDirectoryW(source.c_str(), nullptr);
        CreateDirectoryW(target.c_str(), nullptr);
        for (const auto& [root, t] : {std::pair{source, &pair.source}, std::pair{target, &pair.target}}) {
            for (const auto& [path, item] : *t) {
                if (item.folder)
                    (void)CreateDirectoryPath(ExtendedPath(root + L"\\" + path, 0));
                else
                    PutFile(root, path, item.content, item.writeTime);
            }
        }
        ASSERT_EQ(ReadTree(source), pair.source);
        ASSERT_EQ(ReadTree(target), pair.target);
        PlantLinks(pair);
    }

    // The links of the pair, made in this run's folders. A folder link leads
    // beside the trees or to the root of either tree; a file link to a file
    // beside the trees. Second names of files are made beside the trees.
    void PlantLinks(Pair& pair) {
        const std::wstring roots[] = {source, target};
        int n = 0;
        for (PlantedLink& link : pair.links) {
            ++n;
            const std::wstring& beside = sentinels[link.onTarget ? 1 : 0];
            if (link.folder) {
                const int which = n % 3;
                link.farEnd = which == 0 ? beside + L"\\inner" : roots[which - 1];
                link.seen = Item{true};
            } else {
                link.farEnd = beside + (n % 2 ? L"\\keep.txt" : L"\\inner\\deep.txt");
                link.seen = ReadTree(FolderOfPath(link.farEnd))[std::wstring(LastPathComponent(link.farEnd))];
            }
            const std::wstring at = (link.onTarget ? target : source) + L"\\" + link.path;
            ASSERT_TRUE(links_.Symbolic(link.farEnd, at)) << testing::PrintToString(at);
        }
        for (bool onTarget : {false, true}) {
            for (const std::wstring& path : onTarget ? pair.hardLinkedTarget : pair.hardLinkedSource) {
                const std::wstring other = sentinels[onTarget ? 1 : 0] + L"\\second name " + std::to_wstring(runs_) +
                                           L"-" + std::to_wstring(++n);
                ASSERT_TRUE(MakeHardLink((onTarget ? target : source) + L"\\" + path, other));
            }
        }
        // The far ends of the links and the second names must stay as they are.
        RememberSentinels();
    }

    // The execution's error count.
    int Run(CopyMode mode) {
        SetJob(mode);
        app.todo.Clear();
        app.report.Clear();
        return PreviewAndExecute().errors;
    }

    int runs_ = 0;
    MadeLinks links_;
};

std::string Describe(const Tree& t) {
    std::ostringstream out;
    for (const auto& [path, item] : t)
        out << testing::PrintToString(path) << (item.folder ? " <dir>" : " " + std::to_string(item.content.size()))
            << "@" << item.writeTime << "\n";
    return out.str();
}

TEST_F(RandomTreesTest, EveryModeEndsAsItsModelSays) {
    for (unsigned seed : Seeds()) {
        std::mt19937 random(seed);
        Pair pair;
        AddFolder(random, pair, L"", 0);
        AddParents(pair.source);
        AddParents(pair.target);
        DrawLinks(random, pair);

        struct Case {
            CopyMode mode;
            Tree source, target;  // expected
        } cases[] = {
            {CopyMode::Update, pair.source, UpdateModel(pair.source, pair.target)},
            {CopyMode::CopyAll, pair.source, CopyAllModel(pair.source, pair.target)},
            {CopyMode::Mirror, pair.source, pair.source},
            {CopyMode::Restore, RestoreModel(pair.target, pair.source), pair.target},
            // Both passes are listed before either runs: each side is
            // updated from the other as it was.
            {CopyMode::Synchronize, UpdateModel(pair.target, pair.source), UpdateModel(pair.source, pair.target)},
        };
        // One copy at a time, and several at once: the same end.
        std::vector<std::wstring> saidByOne;
        for (const auto& c : cases) for (int threads : {1, 4}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", mode " << static_cast<int>(c.mode) << ", "
                                            << threads << " threads");
            app.options.CopyThreads = threads;
            Plant(pair);
            if (HasFatalFailure()) return;
            const int errors = Run(c.mode);
            if (HasFatalFailure()) return;
            Tree left = ReadTree(source), right = ReadTree(target);
            // The links: every one stays where it stands, a file link is read
            // like the file it leads to and copied where the mode copies a
            // new file, a folder link is not followed. A mirror removes the
            // target's links as links, or where the system cannot (Wine)
            // leaves each with an error.
            Tree expectedLeft = c.source, expectedRight = c.target;
            int expectedErrors = 0;
            const bool towardsTarget = c.mode != CopyMode::Restore;
            const bool towardsSource = c.mode == CopyMode::Restore || c.mode == CopyMode::Synchronize;
            for (const PlantedLink& link : pair.links) {
                Tree& own = link.onTarget ? expectedRight : expectedLeft;
                Tree& other = link.onTarget ? expectedLeft : expectedRight;
                own[link.path] = link.seen;
                if (link.onTarget && c.mode == CopyMode::Mirror) {
                    if (right.contains(link.path)) ++expectedErrors;
                    else own.erase(link.path);
                }
                if (!link.folder && (link.onTarget ? towardsSource : towardsTarget)) other[link.path] = link.seen;
            }
            EXPECT_EQ(errors, expectedErrors) << testing::PrintToString(app.report.lines);
            // The list and the report do not depend on the number of threads.
            std::vector<std::wstring> said = ListLines();
            said.insert(said.end(), app.report.lines.begin(), app.report.lines.end());
            for (std::wstring& line : said) {
                for (const auto& [root, name] : {std::pair{source, L"<source>"}, std::pair{target, L"<target>"}})
                    for (std::size_t at = line.find(root); at != std::wstring::npos; at = line.find(root, at))
                        line.replace(at, root.size(), name);
                if (const std::size_t time = line.find(L", Time: "); time != std::wstring::npos)
                    line.erase(time, line.find(L", Esc", time) - time);  // the clock, not the run
            }
            if (threads == 1) saidByOne = said;
            else EXPECT_EQ(said, saidByOne);
            EXPECT_EQ(left, expectedLeft) << "source now:\n" << Describe(left) << "model:\n" << Describe(expectedLeft);
            EXPECT_EQ(right, expectedRight) << "target now:\n" << Describe(right) << "model:\n" << Describe(expectedRight);
        }
    }
}

}  // namespace
