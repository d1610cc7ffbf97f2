// The store that lives in one process: for tests, and nothing else needs it.
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/registry/Backends.h"

namespace platform::registry {

namespace {

struct Value {
  // The folded name is kept beside the entry, so Find folds only the name it looks for.
  std::string fold;
  ValueEntry entry;
};

struct Node {
  // Delete uses this to reach the parent's children map; the root keeps 0.
  KeyId parent = 0;
  // The spelling given at creation, which EnumKey reports; the parent's map holds only the folded
  // form.
  std::string name;
  std::map<std::string, KeyId> children;  // by fold: the enumeration order
  std::vector<Value> values;              // creation order
};

// A tree of nodes linked by id in one hash map. Public methods take the mutex and then use Walk or
// Find, which don't lock, since the mutex isn't recursive.
class MemoryStore final : public Store {
 public:
  MemoryStore() { nodes_[kRootKey] = Node{}; }

  LONG Open(KeyId parent, const Path& path, KeyId& out) override {
    std::lock_guard lock(mutex_);
    return Walk(parent, path, out);
  }

  // Makes whatever part of the path is missing. With A present, A\B\C adds B and C, sets created
  // and returns C's id; if all three exist, created stays false.
  LONG Create(KeyId parent, const Path& path, KeyId& out, bool& created) override {
    std::lock_guard lock(mutex_);
    created = false;
    if (!nodes_.count(parent)) return ERROR_KEY_DELETED;
    KeyId at = parent;
    for (std::string_view segment : path) {
      std::string fold = FoldName(segment);
      auto& children = nodes_[at].children;
      auto it = children.find(fold);
      if (it != children.end()) {
        at = it->second;
        continue;
      }
      // Ids only count up, so the id of a deleted key isn't given to a new one and old users get
      // ERROR_KEY_DELETED.
      KeyId id = next_++;
      children.emplace(std::move(fold), id);
      nodes_[id] = Node{at, std::string(segment), {}, {}};
      at = id;
      created = true;
    }
    out = at;
    return ERROR_SUCCESS;
  }

  LONG Delete(KeyId parent, const Path& path) override {
    std::lock_guard lock(mutex_);
    KeyId key = 0;
    if (LONG rc = Walk(parent, path, key); rc != ERROR_SUCCESS) return rc;
    Node& node = nodes_[key];
    if (!node.children.empty()) return ERROR_ACCESS_DENIED;
    // The parent's entry goes first: node refers into nodes_ and dangles after the erase below.
    nodes_[node.parent].children.erase(FoldName(node.name));
    nodes_.erase(key);
    return ERROR_SUCCESS;
  }

  LONG EnumKey(KeyId key, DWORD index, std::string& name) override {
    std::lock_guard lock(mutex_);
    auto node = nodes_.find(key);
    if (node == nodes_.end()) return ERROR_KEY_DELETED;
    const auto& children = node->second.children;
    if (index >= children.size()) return ERROR_NO_MORE_ITEMS;
    auto it = children.begin();
    // Map iterators step one by one, so the cost grows with the index.
    std::advance(it, index);
    name = nodes_[it->second].name;
    return ERROR_SUCCESS;
  }

  LONG EnumValue(KeyId key, DWORD index, ValueEntry& out) override {
    std::lock_guard lock(mutex_);
    auto node = nodes_.find(key);
    if (node == nodes_.end()) return ERROR_KEY_DELETED;
    const auto& values = node->second.values;
    if (index >= values.size()) return ERROR_NO_MORE_ITEMS;
    out = values[index].entry;
    return ERROR_SUCCESS;
  }

  LONG Query(KeyId key, std::string_view name, ValueEntry& out) override {
    std::lock_guard lock(mutex_);
    auto node = nodes_.find(key);
    if (node == nodes_.end()) return ERROR_KEY_DELETED;
    Value* value = Find(node->second, name);
    if (!value) return ERROR_FILE_NOT_FOUND;
    out = value->entry;
    return ERROR_SUCCESS;
  }

  // An existing value keeps its place and first spelling: after setting Size, Mode and then SIZE,
  // index 0 is still Size, with the new type and data.
  LONG Set(KeyId key, std::string_view name, DWORD type, std::string_view data) override {
    std::lock_guard lock(mutex_);
    auto node = nodes_.find(key);
    if (node == nodes_.end()) return ERROR_KEY_DELETED;
    if (Value* value = Find(node->second, name)) {
      value->entry.type = type;
      value->entry.data.assign(data);
    } else {
      node->second.values.push_back(Value{FoldName(name), ValueEntry{std::string(name), type, std::string(data)}});
    }
    return ERROR_SUCCESS;
  }

  LONG DeleteValue(KeyId key, std::string_view name) override {
    std::lock_guard lock(mutex_);
    auto node = nodes_.find(key);
    if (node == nodes_.end()) return ERROR_KEY_DELETED;
    Value* value = Find(node->second, name);
    if (!value) return ERROR_FILE_NOT_FOUND;
    // The pointer's distance from the start of the vector is the value's index. Later values move
    // down by one, which shifts their enumeration indexes.
    node->second.values.erase(node->second.values.begin() + (value - node->second.values.data()));
    return ERROR_SUCCESS;
  }

 private:
  // Follows the path without creating anything; the caller holds mutex_. An empty path gives the
  // parent itself, and out is written only on success.
  LONG Walk(KeyId parent, const Path& path, KeyId& out) {
    if (!nodes_.count(parent)) return ERROR_KEY_DELETED;
    KeyId at = parent;
    for (std::string_view segment : path) {
      const auto& children = nodes_[at].children;
      auto it = children.find(FoldName(segment));
      if (it == children.end()) return ERROR_FILE_NOT_FOUND;
      at = it->second;
    }
    out = at;
    return ERROR_SUCCESS;
  }

  // The pointer leads into the node's vector and is good only until a value is added or erased, so
  // callers use it under the same lock.
  static Value* Find(Node& node, std::string_view name) {
    std::string fold = FoldName(name);
    for (Value& value : node.values)
      if (value.fold == fold) return &value;
    return nullptr;
  }

  std::mutex mutex_;
  std::unordered_map<KeyId, Node> nodes_;
  KeyId next_ = kRootKey + 1;
};

}  // namespace

StorePtr NewMemoryStore() { return std::make_shared<MemoryStore>(); }

}  // namespace platform::registry
