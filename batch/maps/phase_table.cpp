#include "maps/phase_table.hpp"

#include <orientation/orientation.hpp>

#include <algorithm>

#include "text/file_text.hpp"
#include "maps/phase_codes.hpp"
#include "maps/refusal.hpp"
#include "maps/text_map.hpp"
#include "threads/parallel_for.hpp"

namespace tjmap {
namespace {

/// The first point that names a phase, and the first of them that may belong to a grain.
struct id_use {
  long first = -1, first_indexed = -1;

  void take(long f, long fi) {
    if (f >= 0 && (first < 0 || f < first)) first = f;
    if (fi >= 0 && (first_indexed < 0 || fi < first_indexed)) first_indexed = fi;
  }
};

/// The class of each block (symmetry, when given, for all), and whether its code names none.
struct block_classes {
  std::vector<int> classes;
  std::vector<bool> bad_code;
};

block_classes classes_of(const std::vector<phase_block>& blocks, int symmetry) {
  block_classes t;
  for (const phase_block& b : blocks) {
    int c = symmetry;
    bool bad = false;
    if (c == 0 && b.laue_group) {
      c = class_of_laue_group(*b.laue_group);
      bad = c == 0;
    } else if (c == 0 && !b.symmetry && b.symmetry_text.empty()) {
      c = orientation::class_cubic;
    } else if (c == 0) {
      c = b.symmetry ? class_of_symmetry_code(*b.symmetry) : 0;
      bad = c == 0;
    }
    if (bad) c = orientation::class_cubic;  // never looked at: a point that uses it is refused
    t.classes.push_back(c);
    t.bad_code.push_back(bad);
  }
  return t;
}

/// The refusal of the phase of the point `at`: its block's code names no class, it has no
/// block, or it is no whole number (id unset).
[[noreturn]] void refuse_phase(const layout_rules& rules, const std::vector<phase_block>& blocks,
                               long at, const std::int32_t* id, int block) {
  const std::string& path = rules.path;
  const std::string where = rules.name(at);
  if (!id && block < 0)
    throw refusal(path + ": " + where + ": its phase, the " + rules.phase_value +
                  " value, is no whole number from -16777216 to 16777216");
  if (block < 0 && rules.phase_lines)
    throw refusal(path + ": phase " + std::to_string(*id) + " of " + where +
                  " has no phase line in the header (it lists " + std::to_string(blocks.size()) +
                  "): give its class with --symmetry");
  if (block < 0)
    throw refusal(path + ": phase " + std::to_string(*id) + " of " + where + " has no \"# Phase " +
                  std::to_string(*id) + "\" block in the header: give its class with --symmetry");
  const phase_block& b = blocks[std::size_t(block)];
  if (!b.class_text.empty())
    throw refusal(path + ": phase " + std::to_string(b.number) +
                  (b.name.empty() ? "" : " (" + escaped_text(b.name) + ")") + ", used by " + where +
                  ": " + b.class_text + ": give its class with --symmetry");
  if (b.laue_group)
    throw refusal(path + ": phase " + std::to_string(b.number) +
                  (b.name.empty() ? "" : " (" + escaped_text(b.name) + ")") + ", used by " + where +
                  ": its Laue group " + std::to_string(*b.laue_group) +
                  " is none of 1 to 11: give its class with --symmetry");
  const std::string code =
      b.symmetry ? std::to_string(*b.symmetry) : escaped_text(b.symmetry_text);
  throw refusal(path + ": phase " + std::to_string(b.number) + " (used by " + where +
                "): its \"# Symmetry " + code +
                "\" is none of 43 cubic, 62 hexagonal, 42 tetragonal, 32 trigonal, 22 "
                "orthorhombic, 1 triclinic, 2 monoclinic, 4 and 3 and 6 (the four-fold, "
                "three-fold and six-fold alone), 23 (cubic without its four-folds): give "
                "its class with --symmetry");
}

}  // namespace

phase_table settle_phases(const std::vector<phase_stretch>& stretches,
                          const std::vector<phase_uses>& uses,
                          const std::vector<phase_block>& blocks, int symmetry,
                          const layout_rules& rules) {
  // Every id the points name, and the lines without a phase or with one that is no number.
  std::map<std::int32_t, id_use> ids;
  id_use none, unreadable;
  for (std::size_t s = 0; s < stretches.size(); ++s) {
    const phase_uses& u = uses[s];
    const std::vector<std::int32_t>& list = *stretches[s].ids;
    for (std::size_t code = 0; code < 256; ++code) {
      if (u.first[code] < 0) continue;
      id_use& use = code == phase_none         ? none
                    : code == phase_unreadable ? unreadable
                                               : ids[list[code]];
      use.take(u.first[code], u.first_indexed[code]);
    }
  }
  if (ids.size() > std::size_t(max_map_phases)) {
    std::vector<std::pair<long, std::int32_t>> order;
    for (const auto& [id, use] : ids) order.push_back({use.first, id});
    std::sort(order.begin(), order.end());
    const auto& [at, id] = order[std::size_t(max_map_phases)];
    refuse_too_many_phases(rules.path, rules.name(at), id);
  }

  std::map<std::int32_t, int> block_numbered;  // the first block of each number
  for (std::size_t i = 0; i < blocks.size(); ++i) block_numbered.emplace(blocks[i].number, int(i));
  auto block_of = [&](std::int32_t id) {
    const auto b = block_numbered.find(id);
    if (b != block_numbered.end()) return b->second;
    return id == 0 && blocks.size() == 1 ? 0 : -1;  // phase 0 of a file of one block
  };
  const block_classes classes = classes_of(blocks, symmetry);

  // The point that may belong to a grain refused first, if any; the blocks used by such
  // points, and under --symmetry the ids without a block, each a phase of its own.
  long refused_at = -1;
  const std::int32_t* refused_id = nullptr;
  int refused_block = -1;
  auto refuse_later = [&](long at, const std::int32_t* id, int block) {
    if (refused_at < 0 || at < refused_at) {
      refused_at = at;
      refused_id = id;
      refused_block = block;
    }
  };
  std::vector<bool> block_used(blocks.size(), false);
  std::vector<std::int32_t> own_phases;  // in increasing order
  if (unreadable.first_indexed >= 0) refuse_later(unreadable.first_indexed, nullptr, -1);
  if (none.first_indexed >= 0 && !blocks.empty()) {
    if (classes.bad_code[0]) refuse_later(none.first_indexed, nullptr, 0);
    block_used[0] = true;
  }
  for (const auto& [id, use] : ids) {
    if (use.first_indexed < 0) continue;
    const int b = block_of(id);
    if (b >= 0) {
      if (classes.bad_code[std::size_t(b)]) refuse_later(use.first_indexed, &id, b);
      block_used[std::size_t(b)] = true;
    } else if (symmetry != 0) {
      own_phases.push_back(id);
    } else {
      refuse_later(use.first_indexed, &id, -1);
    }
  }
  if (refused_at >= 0) refuse_phase(rules, blocks, refused_at, refused_id, refused_block);

  // Phase indices: every block in header order, then the phases of their own; where that
  // is more than a point's byte holds, the blocks that points use (the first always).
  phase_table t;
  const bool every_block = blocks.size() + own_phases.size() <= 256;
  std::vector<int> index_of_block(blocks.size(), -1);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (!every_block && i > 0 && !block_used[i]) continue;
    index_of_block[i] = int(t.numbers.size());
    t.numbers.push_back(blocks[i].number);
    t.classes.push_back(classes.classes[i]);
  }
  std::map<std::int32_t, int> index_of_own;
  for (std::int32_t id : own_phases) {
    index_of_own[id] = int(t.numbers.size());
    t.numbers.push_back(id);
    t.classes.push_back(symmetry);
  }
  if (t.numbers.empty()) {  // no block and no point of a phase: one phase no grain uses
    t.numbers.push_back(1);
    t.classes.push_back(symmetry != 0 ? symmetry : orientation::class_cubic);
  }
  for (const auto& [id, use] : ids) {
    const int b = block_of(id);
    int index = b >= 0 ? index_of_block[std::size_t(b)] : -1;
    if (const auto own = index_of_own.find(id); own != index_of_own.end()) index = own->second;
    t.index_of[id] = std::uint8_t(std::max(index, 0));
  }
  t.none_index = 0;

  if (symmetry == 0)
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      const phase_block& b = blocks[i];
      if (block_used[i] && !b.symmetry && b.symmetry_text.empty() && !b.laue_group)
        t.notes.push_back("phase " + std::to_string(b.number) + " has no Symmetry line: cubic");
    }
  return t;
}

void index_phases(map_points& pts, const std::vector<phase_stretch>& stretches,
                  const phase_table& table, int threads) {
  parallel_for(long(stretches.size()), threads, [&](long s, int) {
    const phase_stretch& stretch = stretches[std::size_t(s)];
    std::array<std::uint8_t, 256> index{};
    const std::vector<std::int32_t>& ids = *stretch.ids;
    for (std::size_t code = 0; code < ids.size(); ++code) {
      const auto i = table.index_of.find(ids[code]);
      if (i != table.index_of.end()) index[code] = i->second;
    }
    index[phase_none] = table.none_index;
    for (long i = stretch.begin; i < stretch.end; ++i)
      pts.phase[std::size_t(i)] = index[pts.phase[std::size_t(i)]];
  });
}

}  // namespace tjmap
