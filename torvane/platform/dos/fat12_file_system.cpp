/*
 * Serves DOS file operations from a FAT12 disk by turning backslash paths into directory slots and
 * cluster chains of a volume. Each path operation first calls Core::mount(), which notices a
 * changed disk, then walks the path, and only then reads or changes slots. Files opened on the
 * same slot share one Node holding size and chain, so a write through one handle is seen by the
 * others. Handles keep Core alive themselves, and the disk's generation tells them when their disk
 * has gone. Changes are ordered so that a directory entry gives up its clusters before they are
 * freed, and gets new ones after they are filled and linked.
 */
#include "torvane/platform/dos/fat12_file_system.hpp"

#include <cstring>
#include <ctime>
#include <map>

#include "torvane/platform/dos/fat12_volume.hpp"
#include "torvane/platform/dos/file_attributes.hpp"
#include "torvane/platform/dos/dos_errors.hpp"

namespace torvane::platform {

using namespace fat12;
using Directory = Fat12Volume::Directory;

namespace {
// The directory and volume label bits are left out: setting either would change what kind of thing
// the entry is, not just how it is treated.
constexpr std::uint8_t kSettableAttributes =
    attr::kReadOnly | attr::kHidden | attr::kSystem | attr::kArchive;
// The root has no slot to number it by. infoOf() adds 2 to a slot's owner number, so owner 0
// becomes inode 2 and 1 stays free for the root.
constexpr std::uint64_t kRootInode = 1;

// Runs of backslashes count as one and those at the ends vanish: "\A\\B\" gives A and B. Both "\"
// and the empty string give no parts, which locate() takes as the root. "/" is not a separator at
// this level.
std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && path[i] == '\\') ++i;
    const std::size_t start = i;
    while (i < path.size() && path[i] != '\\') ++i;
    if (i > start) parts.push_back(path.substr(start, i - start));
  }
  return parts;
}

// Builds the form the rest of the class takes as a path: a leading backslash and no trailing one,
// except for the root, which is "\" itself. The parts GAMES and TQ give "\GAMES\TQ".
std::string joinPath(const std::vector<std::string>& parts) {
  if (parts.empty()) return "\\";
  std::string out;
  for (const auto& p : parts) out += "\\" + p;
  return out;
}

// The second spelling that volume.find() gets beside the ordinary fields. A component that has no
// such form yields 11 spaces, so the string keeps the width of a FAT name (8 and 3) in either
// case.
std::string exactFields(std::string_view component) {
  const auto f = nameFields(component, false);
  return f ? std::string(f->begin(), f->end()) : std::string(11, ' ');
}

}  // namespace

// What the file system and its open files share, so that files can outlive it.
struct Fat12FileSystem::Core {
  // The state of one open file, shared by every handle open on it.
  struct Node {
    // The volume's generation when the node was filled. Once it differs from the current one, slot
    // and chain describe another disk: nodeAt() drops the node and Fat12File::ready() refuses to
    // use it.
    std::uint64_t generation = 0;
    // The directory is kept as its first cluster, 0 for the root, not as a pointer, so each use
    // looks it up again in the volume. rename() must update both values when an open file moves.
    std::uint32_t dir = 0, index = 0;  // its slot
    // The file's clusters in order, read once at open and then kept in step with the table by
    // writes and truncation. Empty for a file without data.
    std::vector<std::uint32_t> chain;
    std::uint32_t size = 0;
  };

  // Where a path leads: the directory holding its last component and the slot there.
  struct Place {
    // When set, there is no parent and no slot, so a caller has to rule out the root before it
    // uses entryOf(), although exists() is true.
    bool root = false;
    Directory* parent = nullptr;
    std::uint32_t index = Fat12Volume::kNoSlot;  // kNoSlot: the last component is not there
    // The last component in entry form, kept even when nothing was found, because open(),
    // makeDirectory() and rename() write the new name from it.
    NameFields fields{};
    std::string exact;
    bool exists() const { return root || index != Fat12Volume::kNoSlot; }
  };

  Core(SectorDevice& device, Clock c) : volume(device), clock(std::move(c)) {
    if (!clock) clock = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
  }

  Fat12Volume volume;
  Clock clock;
  // Weak, so that the map does not keep a closed file open: when the last handle lets go of its
  // node, the mark here expires.
  std::map<std::uint64_t, std::weak_ptr<Node>> nodes;  // open files by their slot
  // Starts at a value no ordinary generation has, so the first successful mount counts as a new
  // disk.
  std::uint64_t seen = ~std::uint64_t{0};

  // A failed mount leaves the nodes and the remembered generation alone, so an empty drive does
  // not by itself forget the open files; a different generation at the next successful mount does.
  DosError mount() {
    const DosError e = volume.mount();
    if (!failed(e) && volume.generation() != seen) {  // another disk: its files are not ours
      nodes.clear();
      seen = volume.generation();
    }
    return e;
  }
  void remember(std::uint64_t owner, const std::shared_ptr<Node>& node) {
    // The sweep removes only expired marks, so 64 is the size at which cleaning starts and not a
    // limit on open files: with 64 files really open, the 65th is still added.
    if (nodes.size() >= 64) {  // closed files leave expired marks behind
      for (auto it = nodes.begin(); it != nodes.end();) {
        it = it->second.expired() ? nodes.erase(it) : std::next(it);
      }
    }
    nodes[owner] = node;
  }
  // The node of a file that is open on the present disk, or null when no handle is. removeFile()
  // relies on that answer to refuse open files, and open() to join the existing node; expired and
  // outdated marks are dropped on the way.
  std::shared_ptr<Node> nodeAt(std::uint64_t owner) {
    auto it = nodes.find(owner);
    if (it == nodes.end()) return nullptr;
    auto n = it->second.lock();
    if (!n || n->generation != volume.generation()) {
      nodes.erase(it);
      return nullptr;
    }
    return n;
  }

  // Needs a place that is not the root and whose slot was found. The result refers into the
  // directory itself, so code that wants to change an entry copies it first and hands the copy to
  // storeSlot().
  const Entry& entryOf(const Place& p) const { return p.parent->slots[p.index]; }
  bool isDirectory(const Entry& e) const { return (attributesOf(e) & attr::kDirectory) != 0; }

  // The directory an entry leads to; a directory entry without clusters is damage.
  DosError enter(const Entry& e, Directory*& out) {
    // Cluster 0 means the root to volume.directory(), so without this test a damaged entry would
    // lead back to the root instead of failing.
    if (!isDirectory(e) || firstClusterOf(e) == 0) return DosError::PathNotFound;
    return volume.directory(firstClusterOf(e), out);
  }

  // Walks from the root and succeeds even when the last component is missing: for "\GAMES\NEW.SAV"
  // with only GAMES present, the parent is GAMES and exists() is false. Callers must therefore
  // test exists() themselves. "." and ".." get no special treatment, since resolve() has taken
  // them out of the paths it returns.
  DosError locate(const std::string& path, Place& out) {
    out = Place{};
    const auto parts = splitPath(path);
    Directory* dir = nullptr;
    if (const DosError e = volume.directory(0, dir); failed(e)) return e;
    if (parts.empty()) {
      out.root = true;
      return DosError::None;
    }
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
      const auto fields = nameFields(parts[i]);
      std::uint32_t index = 0;
      if (!fields || failed(volume.find(*dir, *fields, exactFields(parts[i]), index))) {
        return DosError::PathNotFound;
      }
      const Entry& e = dir->slots[index];
      if (!isDirectory(e)) return DosError::PathNotFound;
      if (firstClusterOf(e) == 0) return DosError::GeneralFailure;
      if (const DosError r = volume.directory(firstClusterOf(e), dir); failed(r)) return r;
    }
    const auto fields = nameFields(parts.back());
    if (!fields) return DosError::InvalidName;
    out.parent = dir;
    out.fields = *fields;
    out.exact = exactFields(parts.back());
    std::uint32_t index = 0;
    const DosError found = volume.find(*dir, *fields, out.exact, index);
    // An ambiguous name is an error rather than "not there"; otherwise open() or makeDirectory()
    // would create one more entry beside the ones that already match.
    if (found == DosError::InvalidParameter) return DosError::FileNotFound;  // ambiguous
    if (!failed(found)) out.index = index;
    return DosError::None;
  }

  EntryInfo infoOf(const Directory& dir, std::uint32_t index) {
    const Entry& e = dir.slots[index];
    EntryInfo info;
    info.kind = isDirectory(e) ? EntryKind::Directory : EntryKind::File;
    info.size = info.kind == EntryKind::File ? sizeOf(e) : 0;
    info.attributes = attributesOf(e);
    info.modified_s = writtenSecondsOf(e);
    // The generation stands in for the device number, so equal inodes on two disks put into the
    // same drive are not mistaken for one file.
    info.device = volume.generation();
    info.inode = Fat12Volume::ownerOf(dir, index) + 2;
    return info;
  }
  EntryInfo rootInfo() {
    EntryInfo info;
    info.kind = EntryKind::Directory;
    info.attributes = attr::kDirectory;
    info.device = volume.generation();
    info.inode = kRootInode;
    return info;
  }

  // Writes the entry of an open file from its node: first cluster, size, time, archive.
  DosError storeNode(Node& n) {
    // Starts from the entry on the disk, so the name and the fields not set here survive. Callers
    // update the node first, because the entry is derived from it.
    Directory* dir = nullptr;
    if (const DosError e = volume.directory(n.dir, dir); failed(e)) return e;
    Entry e = dir->slots[n.index];
    // Cluster 0 is FAT's mark for a file without data. FAT12 cluster numbers have 12 bits, so the
    // cast loses nothing.
    setFirstCluster(e, n.chain.empty() ? 0 : static_cast<std::uint16_t>(n.chain.front()));
    setSize(e, n.size);
    // The qualifier is needed: inside this nested struct the plain name finds the member
    // Fat12FileSystem::setAttributes(), which hides the namespace function.
    fat12::setAttributes(e, static_cast<std::uint8_t>(attributesOf(e) | attr::kArchive));
    stampWritten(e, clock());
    return volume.storeSlot(*dir, n.index, e);
  }

  // Asked before the first change of an operation, so that a protected disk stops it at the start
  // and not halfway through.
  DosError checkWritable() { return volume.writeProtected() ? DosError::WriteProtected : DosError::None; }
};

// ---- Open files ---------------------------------------------------------------------

namespace {
// One handle on an open file. Size and chain live in the shared Node, while the mode, the closed
// state and the need to flush belong to this handle alone.
class Fat12File final : public OpenedFile {
 public:
  using Core = Fat12FileSystem::Core;
  Fat12File(std::shared_ptr<Core> core, std::shared_ptr<Core::Node> node, OpenMode mode)
      : core_(std::move(core)), node_(std::move(node)), mode_(mode) {}
  ~Fat12File() override { (void)close(); }  // unreported: close() is the place for that

  DosError readAt(std::int64_t offset0, std::span<char> into, std::size_t& got) override {
    got = 0;
    if (const DosError e = ready(); failed(e)) return e;
    if (offset0 < 0) return DosError::InvalidParameter;
    const Core::Node& n = *node_;
    // Reading at or past the end is no error; it succeeds with `got` at 0. The negative offsets
    // are gone by now, so the cast keeps the value.
    if (static_cast<std::uint64_t>(offset0) >= n.size || into.empty()) return DosError::None;
    // Shortens the read to what the file holds: at offset 900 of a 1000-byte file, a 512-byte
    // buffer gets 100 bytes.
    const auto bytes = static_cast<std::size_t>(
        std::min<std::uint64_t>(into.size(), n.size - static_cast<std::uint64_t>(offset0)));
    if (const DosError e = core_->volume.readData(n.chain, static_cast<std::uint64_t>(offset0),
                                             reinterpret_cast<std::uint8_t*>(into.data()), bytes);
        failed(e)) {
      return e;
    }
    got = bytes;
    return DosError::None;
  }

  // `done` goes in as well as out: bytes before it count as written already, and offset0 is the
  // file position of bytes[done], not of bytes[0]. It grows only after data, table and entry are
  // all stored, so on a partial write DiskFull comes with a `done` that tells how far it got.
  DosError writeAt(std::int64_t offset0, std::string_view bytes, std::size_t& done) override {
    if (const DosError e = ready(); failed(e)) return e;
    if (!mode_.write) return DosError::AccessDenied;
    if (const DosError e = core_->checkWritable(); failed(e)) return e;
    if (offset0 < 0) return DosError::InvalidParameter;
    Core::Node& n = *node_;
    Fat12Volume& v = core_->volume;
    // Append ignores the offset and takes the size from the shared node, so two handles appending
    // to one file write after each other and not over each other.
    const std::uint64_t at = mode_.append ? n.size : static_cast<std::uint64_t>(offset0);
    // Writing nothing changes nothing: the file does not grow to the offset.
    if (done >= bytes.size()) return DosError::None;
    const std::uint64_t cb = v.layout().clusterBytes();
    std::uint64_t end = at + (bytes.size() - done);
    if (end > 0xFFFFFFFFu) end = 0xFFFFFFFFu;  // a FAT file holds no more
    bool full = end < at + (bytes.size() - done);
    // Clusters to add; when the disk has fewer, as much as fits is written.
    std::uint64_t need = (end + cb - 1) / cb;
    // With 1024-byte clusters, 2 in the chain and 1 free, 3000 bytes at 2000 would end at 5000 and
    // need 5 clusters. Only 3 can be had, so the end moves back to 3072, 1072 bytes are written
    // and DiskFull is returned.
    if (need > n.chain.size() && need - n.chain.size() > v.freeClusters()) {
      need = n.chain.size() + v.freeClusters();
      end = std::min<std::uint64_t>(end, need * cb);
      full = true;
    }
    // The space ran out before the first byte's position, so the gap is not filled either and the
    // file stays as it was.
    if (end <= at) return full ? DosError::DiskFull : DosError::None;
    std::vector<std::uint32_t> added;
    if (need > n.chain.size()) {
      if (const DosError e = v.findFree(static_cast<std::uint32_t>(need - n.chain.size()), added);
          failed(e)) {
        return e;
      }
    }
    // The longer chain is built as a copy. If writing the data or the table fails, the node still
    // describes the file as its entry does.
    std::vector<std::uint32_t> chain = n.chain;
    chain.insert(chain.end(), added.begin(), added.end());
    // Data first: a gap from the old end reads as NUL, then the bytes themselves.
    if (at > n.size) {
      // The combined chain is used because the gap may begin in the old last cluster and run on
      // into added ones: from size 100 to offset 600, the 500 bytes from 100 on are cleared.
      if (const DosError e = v.zeroData(chain, n.size, static_cast<std::size_t>(at - n.size)); failed(e)) {
        return e;
      }
    }
    const auto count = static_cast<std::size_t>(end - at);
    if (const DosError e = v.writeData(chain, at, reinterpret_cast<const std::uint8_t*>(bytes.data() + done),
                                  count);
        failed(e)) {
      return e;
    }
    // Then the table, then the entry.
    if (const DosError e = v.extendChain(n.chain.empty() ? 0 : n.chain.back(), added); failed(e)) {
      return e;
    }
    n.chain = std::move(chain);
    // Overwriting in the middle must not shorten the file, hence the larger of the two. The limit
    // put on the end above makes the cast exact.
    n.size = static_cast<std::uint32_t>(std::max<std::uint64_t>(n.size, end));
    if (const DosError e = core_->storeNode(n); failed(e)) return e;
    done += count;
    dirty_ = true;
    return full ? DosError::DiskFull : DosError::None;
  }

  // Only shortens. A length that is negative, equal to the size or beyond it succeeds without a
  // change.
  DosError truncate(std::int64_t length) override {
    if (const DosError e = ready(); failed(e)) return e;
    if (!mode_.write) return DosError::AccessDenied;
    if (const DosError e = core_->checkWritable(); failed(e)) return e;
    Core::Node& n = *node_;
    if (length < 0 || static_cast<std::uint64_t>(length) >= n.size) return DosError::None;
    const std::uint64_t cb = core_->volume.layout().clusterBytes();
    // Rounded up, so a partly used cluster is kept: with 1024-byte clusters, 1025 bytes keep 2 and
    // 0 bytes keep none, which makes storeNode() write first cluster 0.
    const auto keep = static_cast<std::size_t>((static_cast<std::uint64_t>(length) + cb - 1) / cb);
    // The entry lets go of the clusters before they are freed.
    const std::vector<std::uint32_t> old = n.chain;
    // The chain may be shorter than the size suggests; without the minimum, resize() would then
    // lengthen it with clusters numbered 0.
    n.chain.resize(std::min(keep, n.chain.size()));
    n.size = static_cast<std::uint32_t>(length);
    if (const DosError e = core_->storeNode(n); failed(e)) return e;
    dirty_ = true;
    return core_->volume.cutChain(old, keep);
  }

  DosError length(std::int64_t& bytes) override {
    if (const DosError e = ready(); failed(e)) return e;
    bytes = node_->size;
    return DosError::None;
  }

  DosError info(EntryInfo& out) override {
    if (const DosError e = ready(); failed(e)) return e;
    Directory* dir = nullptr;
    if (const DosError e = core_->volume.directory(node_->dir, dir); failed(e)) return e;
    // Read from the slot and not from the node; the two agree because writes and truncation store
    // the entry before they return success.
    out = core_->infoOf(*dir, node_->index);
    return DosError::None;
  }

  DosError sync() override {
    if (closed_) return DosError::InvalidHandle;
    return flush();
  }

  // Everything was written through already; durable it becomes with the image (the drive
  // syncs it on eject, at the end and after a short idle), or at once through sync().
  DosError close() override {
    if (closed_) return DosError::InvalidHandle;
    closed_ = true;
    // Giving up the node is what lets nodeAt() see the file as closed, and so lets removeFile()
    // delete it once no other handle is left.
    node_.reset();
    core_.reset();
    return DosError::None;
  }

 private:
  // The order matters: after close() there is no core to ask, and the generation can be compared
  // only after mount() has looked for a new disk.
  DosError ready() {
    if (closed_) return DosError::InvalidHandle;
    if (const DosError e = core_->mount(); failed(e)) return e;
    // Opened on a disk that is no longer there (or was changed from outside).
    if (node_->generation != core_->volume.generation()) return DosError::GeneralFailure;
    return DosError::None;
  }
  // Everything this file wrote was written through; durable it is once the image is.
  DosError flush() {
    if (!dirty_) return DosError::None;
    // On failure the mark stays set, so a later sync() tries again.
    if (const auto s = core_->volume.device().flush(); s != disk_status::kOk) {
      return dosErrorOfDiskStatus(s);
    }
    dirty_ = false;
    return DosError::None;
  }

  std::shared_ptr<Core> core_;
  std::shared_ptr<Core::Node> node_;
  OpenMode mode_;
  bool closed_ = false;
  bool dirty_ = false;
};
}  // namespace

// ---- The file system ----------------------------------------------------------------

Fat12FileSystem::Fat12FileSystem(SectorDevice& device, Clock clock)
    : core_(std::make_shared<Core>(device, std::move(clock))) {}

Fat12FileSystem::~Fat12FileSystem() = default;

// Follows start and components through the real directories and returns the path in the entries'
// own names. From "\GAMES", the components "..", "TQ" and "NEW.SAV" give "\TQ\NEW.SAV" if TQ
// exists, whether or not the file does. `path` is assigned only on success.
DosError Fat12FileSystem::resolve(const PathRequest& request, std::string& path) {
  Core& c = *core_;
  if (const DosError e = c.mount(); failed(e)) return e;
  Fat12Volume& v = c.volume;
  std::vector<std::string> parts;
  Directory* dir = nullptr;
  if (const DosError e = v.directory(0, dir); failed(e)) return e;
  // The start is one of our own paths; it is walked like the rest, so a start that went
  // away meanwhile is a missing path.
  std::vector<std::string> components = splitPath(request.start);
  // Components below this index come from the start. A bad name there is a missing path, not a
  // fault in the name the caller asked for.
  const std::size_t fromStart = components.size();
  components.insert(components.end(), request.components.begin(), request.components.end());
  // Holds the directory reached after each part, so it is one longer than `parts`, and ".." steps
  // back by dropping the last of both. At the root, ".." stays there. Directories loaded earlier
  // must keep their address while later ones load.
  std::vector<Directory*> trail{dir};
  bool lastIsDirectory = true;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const std::string& comp = components[i];
    const bool last = i + 1 == components.size();
    if (comp.empty() || comp == ".") continue;
    if (comp == "..") {
      if (!parts.empty()) {
        parts.pop_back();
        trail.pop_back();
      }
      lastIsDirectory = true;
      continue;
    }
    const auto fields = nameFields(comp);
    if (!fields) return last && i >= fromStart ? DosError::InvalidName : DosError::PathNotFound;
    std::uint32_t index = 0;
    const DosError found = v.find(*trail.back(), *fields, exactFields(comp), index);
    if (found == DosError::InvalidParameter) return last ? DosError::FileNotFound : DosError::PathNotFound;
    if (failed(found)) {
      // Only the last component may be missing, so that a file can be created under the result;
      // its name is normalized through its fields. A trailing separator asks for a directory,
      // which has to exist.
      if (!last) return DosError::PathNotFound;
      parts.push_back(displayName(reinterpret_cast<const std::uint8_t*>(fields->data())));
      lastIsDirectory = false;
      if (request.trailingSeparator) return DosError::PathNotFound;
      break;
    }
    const Entry& e = trail.back()->slots[index];
    parts.push_back(displayName(e.data()));
    lastIsDirectory = c.isDirectory(e);
    if (!lastIsDirectory) {
      if (!last || request.trailingSeparator) return DosError::PathNotFound;
      break;
    }
    Directory* next = nullptr;
    // The entry is known to be a directory here, so enter()'s own PathNotFound means one without
    // clusters: damage, reported as such and not as a wrong path.
    if (const DosError r = c.enter(e, next); failed(r)) return r == DosError::PathNotFound ? DosError::GeneralFailure : r;
    trail.push_back(next);
  }
  (void)lastIsDirectory;
  path = joinPath(parts);
  return DosError::None;
}

DosError Fat12FileSystem::stat(const std::string& path, EntryInfo& out) {
  Core& c = *core_;
  Core::Place p;
  if (const DosError e = c.mount(); failed(e)) return e;
  if (const DosError e = c.locate(path, p); failed(e)) return e;
  if (!p.exists()) return DosError::FileNotFound;
  out = p.root ? c.rootInfo() : c.infoOf(*p.parent, p.index);
  return DosError::None;
}

DosError Fat12FileSystem::open(const std::string& path, const OpenMode& mode, FileHandle& out) {
  Core& c = *core_;
  Fat12Volume& v = c.volume;
  Core::Place p;
  if (const DosError e = c.mount(); failed(e)) return e;
  if (const DosError e = c.locate(path, p); failed(e)) return e;
  // Comes before any use of the slot, since the root has no parent to look in.
  if (p.root) return DosError::AccessDenied;
  if (mode.exclusive && mode.create && p.exists()) return DosError::FileExists;
  // Truncating and appending count as writing for the checks on read-only files and protected
  // disks, even when `write` itself is not set.
  const bool writes = mode.write || mode.truncate || mode.append;
  if (!p.exists()) {
    if (!mode.create) return DosError::FileNotFound;
    if (const DosError e = c.checkWritable(); failed(e)) return e;
    std::uint32_t index = 0;
    if (const DosError e = v.freeSlot(*p.parent, index); failed(e)) return e;
    // A new file gets its entry at once, with no cluster and size 0, so it exists on the disk even
    // if nothing is ever written to it.
    if (const DosError e = v.storeSlot(*p.parent, index, makeEntry(p.fields, attr::kArchive, 0, 0, c.clock()));
        failed(e)) {
      return e;
    }
    p.index = index;
  } else {
    const Entry& e = c.entryOf(p);
    if (attributesOf(e) & (attr::kDirectory | attr::kVolumeLabel)) return DosError::AccessDenied;
    if (writes && (attributesOf(e) & attr::kReadOnly)) return DosError::AccessDenied;
    if (writes) {
      if (const DosError r = c.checkWritable(); failed(r)) return r;
    }
  }
  const std::uint64_t owner = Fat12Volume::ownerOf(*p.parent, p.index);
  // If the file is open already, its node is joined and not rebuilt from the entry. Two nodes for
  // one slot would each keep a size and chain of their own and overwrite each other's entry.
  auto node = c.nodeAt(owner);
  if (!node) {
    node = std::make_shared<Core::Node>();
    node->generation = v.generation();
    node->dir = p.parent->cluster;
    node->index = p.index;
    const Entry& e = c.entryOf(p);
    // The chain is read before the node is remembered, so an unreadable chain leaves no
    // half-filled node for the next open.
    if (const DosError r = v.chain(firstClusterOf(e), node->chain); failed(r)) return r;
    node->size = sizeOf(e);
    c.remember(owner, node);
  }
  // A file of size 0 may still own clusters, so both are tested. The node is shared, so other
  // handles on the file see it become empty too.
  if (mode.truncate && (node->size != 0 || !node->chain.empty())) {
    // The entry lets go of the chain before the chain is freed.
    const std::vector<std::uint32_t> old = std::move(node->chain);
    node->chain.clear();
    node->size = 0;
    if (const DosError e = c.storeNode(*node); failed(e)) return e;
    if (const DosError e = v.cutChain(old, 0); failed(e)) return e;
  }
  OpenMode m = mode;
  // writeAt() and truncate() test only `write`, so append has to imply it in the handle's copy of
  // the mode.
  m.write = m.write || m.append;
  out = std::make_unique<Fat12File>(core_, std::move(node), m);
  return DosError::None;
}

DosError Fat12FileSystem::list(const std::string& directory, std::vector<DirEntry>& out) {
  Core& c = *core_;
  Core::Place p;
  out.clear();
  if (const DosError e = c.mount(); failed(e)) return e;
  if (const DosError e = c.locate(directory, p); failed(e)) return e == DosError::InvalidName ? DosError::PathNotFound : e;
  Directory* dir = nullptr;
  if (p.root) {
    if (const DosError e = c.volume.directory(0, dir); failed(e)) return e;
  } else {
    if (!p.exists()) return DosError::PathNotFound;
    if (const DosError e = c.enter(c.entryOf(p), dir); failed(e)) return e;
  }
  for (std::uint32_t i = 0; i < dir->end; ++i) {
    const Entry& e = dir->slots[i];
    // The label test also drops the pieces of long names, whose attribute value includes the
    // volume label bit.
    if (!isLive(e) || isDotEntry(e) || (attributesOf(e) & attr::kVolumeLabel)) continue;
    const std::string name = displayName(e.data());
    std::uint32_t found = 0;
    // Only entries that their name leads back to (no control characters or separators).
    const auto fields = nameFields(name);
    // The name is looked up as a caller would do it and must lead to this very slot. Of two
    // entries with the same name, at most the one that find() returns is listed.
    if (!fields || failed(c.volume.find(*dir, *fields, exactFields(name), found)) || found != i) {
      continue;
    }
    out.push_back(DirEntry{name, name, c.infoOf(*dir, i)});
  }
  return DosError::None;
}

DosError Fat12FileSystem::makeDirectory(const std::string& path) {
  Core& c = *core_;
  Fat12Volume& v = c.volume;
  Core::Place p;
  if (const DosError e = c.mount(); failed(e)) return e;
  if (const DosError e = c.locate(path, p); failed(e)) return e;
  if (p.exists()) return DosError::AccessDenied;
  if (const DosError e = c.checkWritable(); failed(e)) return e;
  std::uint32_t index = 0;
  if (const DosError e = v.freeSlot(*p.parent, index); failed(e)) return e;
  std::vector<std::uint32_t> cluster;
  if (const DosError e = v.findFree(1, cluster); failed(e)) return e;
  const auto now = c.clock();
  // For a parent that is the root this is 0, which is also what FAT expects in the ".." entry of a
  // directory there.
  const std::uint32_t parentCluster = p.parent->cluster;
  // The new directory's cluster with "." and "..", then the table, then the entry.
  std::vector<std::uint8_t> bytes(v.layout().clusterBytes(), 0);
  const auto c0 = static_cast<std::uint16_t>(cluster[0]);
  const Entry self = makeEntry(kDotFields, attr::kDirectory, c0, 0, now);
  const Entry up =
      makeEntry(kDotDotFields, attr::kDirectory, static_cast<std::uint16_t>(parentCluster), 0, now);
  // Slots 0 and 1 of the new cluster. The zeros that follow matter too: a first byte of 0 marks
  // the end of a FAT directory.
  std::memcpy(bytes.data(), self.data(), kEntryBytes);
  std::memcpy(bytes.data() + kEntryBytes, up.data(), kEntryBytes);
  if (const DosError e = v.writeData(cluster, 0, bytes.data(), bytes.size()); failed(e)) return e;
  if (const DosError e = v.extendChain(0, cluster); failed(e)) return e;
  return v.storeSlot(*p.parent, index, makeEntry(p.fields, attr::kDirectory, c0, 0, now));
}

DosError Fat12FileSystem::removeDirectory(const std::string& path) {
  Core& c = *core_;
  Fat12Volume& v = c.volume;
  Core::Place p;
  if (const DosError e = c.mount(); failed(e)) return e;
  if (const DosError e = c.locate(path, p); failed(e)) return e == DosError::FileNotFound ? DosError::PathNotFound : e;
  if (p.root) return DosError::AccessDenied;
  if (!p.exists() || !c.isDirectory(c.entryOf(p))) return DosError::PathNotFound;
  Directory* dir = nullptr;
  if (const DosError e = c.enter(c.entryOf(p), dir); failed(e)) return e;
  if (!v.isEmpty(*dir)) return DosError::AccessDenied;
  if (const DosError e = c.checkWritable(); failed(e)) return e;
  // Taken while `dir` is still valid; forgetDirectory() below drops the directory it points to.
  const std::uint32_t first = dir->cluster;
  std::vector<std::uint32_t> chain;
  // Read before the entry is deleted, so a broken chain stops the removal with the directory still
  // in place.
  if (const DosError e = v.chain(first, chain); failed(e)) return e;
  if (const DosError e = v.deleteSlot(*p.parent, p.index); failed(e)) return e;
  // Without this, the volume could still present the removed directory when its first cluster is
  // used again for a new one.
  v.forgetDirectory(first);
  return v.cutChain(chain, 0);
}

DosError Fat12FileSystem::removeFile(const std::string& path) {
  Core& c = *core_;
  Fat12Volume& v = c.volume;
  Core::Place p;
  if (const DosError e = c.mount(); failed(e)) return e;
  if (const DosError e = c.locate(path, p); failed(e)) return e;
  if (!p.exists()) return DosError::FileNotFound;
  if (p.root) return DosError::AccessDenied;
  const Entry& e = c.entryOf(p);
  if (attributesOf(e) & (attr::kDirectory | attr::kVolumeLabel | attr::kReadOnly)) {
    return DosError::AccessDenied;
  }
  // An open file keeps its clusters: freeing them under it would hand them to the next file.
  if (c.nodeAt(Fat12Volume::ownerOf(*p.parent, p.index))) return DosError::AccessDenied;
  if (const DosError r = c.checkWritable(); failed(r)) return r;
  std::vector<std::uint32_t> chain;
  if (const DosError r = v.chain(firstClusterOf(e), chain); failed(r)) return r;
  if (const DosError r = v.deleteSlot(*p.parent, p.index); failed(r)) return r;
  return v.cutChain(chain, 0);
}

DosError Fat12FileSystem::rename(const std::string& from, const std::string& to) {
  Core& c = *core_;
  Fat12Volume& v = c.volume;
  Core::Place a, b;
  if (const DosError e = c.mount(); failed(e)) return e;
  if (const DosError e = c.locate(from, a); failed(e)) return e;
  if (!a.exists()) return DosError::FileNotFound;
  if (a.root) return DosError::AccessDenied;
  if (const DosError e = c.locate(to, b); failed(e)) return e;
  if (b.root) return DosError::AccessDenied;
  // A new spelling that leads to the same slot is no clash, so a name can be changed to another
  // form of itself.
  const bool samePlace = b.exists() && b.parent == a.parent && b.index == a.index;
  if (b.exists() && !samePlace) return DosError::FileExists;
  Entry entry = c.entryOf(a);
  const bool isDir = c.isDirectory(entry);
  if (isDir) {
    // A directory cannot go into itself or below itself.
    const auto fromParts = splitPath(from), toParts = splitPath(to);
    if (toParts.size() > fromParts.size()) {
      bool below = true;
      for (std::size_t i = 0; i < fromParts.size() && below; ++i) {
        // Compared part by part in entry form, not as text: "\A" to "\A\B" is refused, while "\A"
        // to "\AB\C" goes through, because A and AB differ.
        below = nameFields(fromParts[i]) == nameFields(toParts[i]);
      }
      if (below) return DosError::AccessDenied;
    }
  }
  if (const DosError e = c.checkWritable(); failed(e)) return e;
  setNameFields(entry, b.fields);
  const std::uint64_t oldOwner = Fat12Volume::ownerOf(*a.parent, a.index);
  // Fetched before the move, because the key depends on the slot. A rename in place keeps the
  // slot, so there the node needs no change.
  auto node = c.nodeAt(oldOwner);
  if (a.parent == b.parent) {
    // In place: one sector write, and the long name of the old name goes.
    if (const DosError e = v.storeSlot(*a.parent, a.index, entry); failed(e)) return e;
    return v.dropLongName(*a.parent, a.index);
  }
  std::uint32_t index = 0;
  // Found before the old entry is deleted, so a target directory without room leaves the file
  // where it was.
  if (const DosError e = v.freeSlot(*b.parent, index); failed(e)) return e;
  // The old entry goes first: stopped in between, the disk holds clusters no entry uses,
  // never two entries on one chain.
  if (const DosError e = v.deleteSlot(*a.parent, a.index); failed(e)) return e;
  if (const DosError e = v.storeSlot(*b.parent, index, entry); failed(e)) return e;
  if (node) {
    // An open file follows its entry: with the old slot left in the node, the next write would
    // store the file's entry over whatever is there by then.
    c.nodes.erase(oldOwner);
    node->dir = b.parent->cluster;
    node->index = index;
    c.remember(Fat12Volume::ownerOf(*b.parent, index), node);
  }
  if (isDir) {
    Directory* moved = nullptr;
    if (const DosError e = c.enter(entry, moved); failed(e)) return e;
    // A directory's ".." names the first cluster of its parent, so a move to another parent must
    // rewrite it; slot 1 is changed only if it really holds a dot entry.
    if (moved->end > 1 && isDotEntry(moved->slots[1])) {
      Entry up = moved->slots[1];
      setFirstCluster(up, static_cast<std::uint16_t>(b.parent->cluster));
      return v.storeSlot(*moved, 1, up);
    }
  }
  return DosError::None;
}

DosError Fat12FileSystem::setAttributes(const std::string& path, std::uint8_t attributes) {
  Core& c = *core_;
  Core::Place p;
  if (const DosError e = c.mount(); failed(e)) return e;
  if (const DosError e = c.locate(path, p); failed(e)) return e;
  if (!p.exists()) return DosError::FileNotFound;
  if (p.root) return DosError::AccessDenied;
  Entry e = c.entryOf(p);
  // The directory bit may be passed for a directory and is kept if left out, but for a file it is
  // InvalidParameter.
  const std::uint8_t keep = attributesOf(e) & attr::kDirectory;
  if ((attributes & ~(kSettableAttributes | keep)) != 0) return DosError::InvalidParameter;
  // The request replaces the settable bits and does not add to them: read-only alone clears an
  // archive bit that was set. The two top bits are carried over from the entry.
  const auto wanted = static_cast<std::uint8_t>((attributes & kSettableAttributes) | keep |
                                                (attributesOf(e) & 0xC0));
  // Nothing to change means nothing to write, so this succeeds on a protected disk as well.
  if (wanted == attributesOf(e)) return DosError::None;
  if (const DosError r = c.checkWritable(); failed(r)) return r;
  fat12::setAttributes(e, wanted);
  return c.volume.storeSlot(*p.parent, p.index, e);
}

DosError Fat12FileSystem::space(std::uint64_t& freeBytes, std::uint64_t& totalBytes) {
  Core& c = *core_;
  if (const DosError e = c.mount(); failed(e)) return e;
  const auto& l = c.volume.layout();
  // Widened before multiplying, so the product is formed in 64 bits. 2847 clusters of 512 bytes
  // come to 1457664.
  freeBytes = std::uint64_t{c.volume.freeClusters()} * l.clusterBytes();
  totalBytes = std::uint64_t{l.clusterCount} * l.clusterBytes();
  return DosError::None;
}

std::string Fat12FileSystem::label() {
  Core& c = *core_;
  Directory* root = nullptr;
  // The tests run in this order because each needs the one before: the root can be loaded only
  // after mounting, and its label slot read only once it is loaded. No disk and no label both give
  // an empty string.
  if (failed(c.mount()) || failed(c.volume.directory(0, root)) || !root->label) return {};
  return labelText(root->slots[*root->label].data());
}

std::uint32_t Fat12FileSystem::serialNumber() {
  Core& c = *core_;
  // 0 stands both for a disk that cannot be mounted and for one without a serial number; callers
  // cannot tell them apart here.
  if (failed(c.mount())) return 0;
  return c.volume.layout().serial.value_or(0);
}

}  // namespace torvane::platform
