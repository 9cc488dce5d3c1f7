/*
 * Keeps a cache of floats in step with a storage backend by giving each write a serial number. A
 * write marks its key as changed; begin() gathers the changed keys into a batch and notes what it
 * sent, and settle() passes the batch's outcome to confirm(), fail() or lose(). Saving and closing
 * first collect outcomes that came in late, then read storage if that is still needed, and only
 * then write. The memory backend at the end plays the storage side, with commits that are either
 * immediate or held until settled() is called.
 */
#include "platform/prefs.h"

#include <cmath>

#include "platform/format.h"

namespace velora {

PrefStore::PrefStore(std::unique_ptr<PrefBackend> backend, Diagnostics report)
    : backend_(std::move(backend)), report_(std::move(report)) {
  // The result is not needed here: if storage cannot be read, the store starts empty and Unread,
  // and the next save() tries again.
  attach();
}

PrefStore::~PrefStore() { close(); }

void PrefStore::report(const std::string& message) const {
  if (report_) report_("prefs: " + backend_->name() + ": " + message);
}

float PrefStore::get(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0.0f : it->second;
}

void PrefStore::set(const std::string& key, float value) {
  auto it = values_.find(key);
  if (it != values_.end() && sameBits(it->second, value)) return;
  values_[key] = value;
  // A new serial even if the key was already changed, so that a batch carrying the older value
  // cannot mark this one as saved. Setting 1, 2 and 1 again leaves the key changed.
  changed_[key] = ++serial_;
}

std::optional<float> PrefStore::stored(const std::string& key) const { return backend_->stored(key); }

bool PrefStore::attach() {
  PrefRead found = backend_->read();
  for (const std::string& note : found.notes) report(note);
  switch (found.result) {
  case PrefRead::Result::Read:
    takeRead(found);
    return true;
  case PrefRead::Result::Unreadable:
    // Failed writes set the same flag, so a read that fails after a failed save adds no second
    // message until something works again.
    if (!failing_)
      report(found.problem +
             (state_ == Storage::Unread
                  ? "; playing with nothing read from it, and saving nothing until it can be read"
                  : "; the changes are kept and saved once it can be read again"));
    failing_ = true;
    return false;
  case PrefRead::Result::Foreign:
    report(found.problem + "; it is left as it is, and nothing is saved");
    // Final: save() and close() neither read nor write in this state.
    state_ = Storage::Foreign;
    return false;
  }
  return false;
}

void PrefStore::takeRead(PrefRead& found) {
  if (state_ == Storage::Unread) {
    // What the game made so far came from nothing: what storage holds wins.
    if (!changed_.empty())
      report("can be read now; the " + std::to_string(changed_.size()) +
             " change(s) made while it could not be read give way to what it holds");
    else if (failing_)
      report("can be read now");
    // Copied rather than moved, because base_ takes the same map below.
    values_ = found.values;
    changed_.clear();
  } else {
    // Read again after storage went away: the game's values were made from
    // what was read before, so they all go back to it, and keys the game has
    // not changed take what storage holds now.
    for (const auto& [key, value] : found.values)
      if (!changed_.count(key)) values_[key] = value;
    // Compares every value with what was just read. If storage was cleared, all keys become
    // changed and are written again; a changed key whose bits storage already holds becomes clean.
    for (const auto& [key, value] : values_) {
      auto it = found.values.find(key);
      if (it == found.values.end() || !sameBits(it->second, value))
        changed_[key] = ++serial_;
      else
        changed_.erase(key);
    }
    if (failing_) report("can be read again");
  }
  base_ = std::move(found.values);
  // Whatever was in flight went with the storage it was meant for.
  pending_.clear();
  sent_.clear();
  failing_ = false;
  state_ = Storage::Read;
}

bool PrefStore::save() {
  // Must come before begin(): a batch that failed frees its keys, so this same save can send them
  // again.
  for (const SettledBatch& s : backend_->settled()) settle(s);
  if (state_ == Storage::Foreign) return changed_.empty();
  if (state_ != Storage::Read && !attach()) return changed_.empty();
  return begin(false);
}

bool PrefStore::begin(bool patient, bool again) {
  std::map<std::string, float> batch;
  std::map<std::string, Carried> carried;
  for (auto it = changed_.begin(); it != changed_.end();) {
    const auto& [key, serial] = *it;
    auto sent = sent_.find(key);
    // If serial 5 is in flight and the key was set again as 6, the serials differ and the new
    // value goes into another batch without waiting.
    if (sent != sent_.end() && sent->second == serial) {
      ++it; // in flight with this very value
      continue;
    }
    const float value = values_.at(key);
    if (!std::isfinite(value)) {
      report("key '" + key + "': value " + formatNumber(value) +
             " is not a finite number; not saved, storage keeps the previous value");
      // The key stops counting as changed, so it neither blocks the other keys nor is reported at
      // each save; get() still gives the odd value.
      it = changed_.erase(it);
      continue;
    }
    batch[key] = value;
    carried[key] = {serial, value};
    ++it;
  }
  // Also true when every changed key is already in flight.
  if (batch.empty()) return true;
  const std::uint64_t id = ++nextBatch_;
  // Recorded before the write, because settle() below looks the batch up in pending_ and ignores
  // an id it does not find.
  for (const auto& [key, c] : carried) sent_[key] = c.serial;
  pending_[id] = std::move(carried);
  std::string problem;
  const Commit outcome = backend_->write(id, batch, patient, problem);
  settle({id, outcome, problem});
  // By now lose() has read storage again and marked what differs. The retry passes false for
  // `again`, so storage that is lost twice in a row ends the attempt.
  if (outcome == Commit::Lost && state_ == Storage::Read && again) return begin(patient, false);
  return outcome == Commit::Done || outcome == Commit::Pending;
}

void PrefStore::settle(const SettledBatch& s) {
  switch (s.outcome) {
  case Commit::Pending:
    return;
  case Commit::Done:
    confirm(s.batch);
    return;
  case Commit::Failed:
    fail(s.batch, s.problem);
    return;
  case Commit::Lost:
    lose(s.batch, s.problem);
    return;
  }
}

void PrefStore::confirm(std::uint64_t batch) {
  auto it = pending_.find(batch);
  if (it == pending_.end()) return; // meant for storage that has gone since
  for (const auto& [key, c] : it->second) {
    base_[key] = c.value;
    // If serial 5 commits after the key was set again as 6, base_ takes the value of 5 but the key
    // stays changed.
    if (auto k = changed_.find(key); k != changed_.end() && k->second == c.serial) changed_.erase(k);
    if (auto k = sent_.find(key); k != sent_.end() && k->second == c.serial) sent_.erase(k);
  }
  pending_.erase(it);
  ++commits_;
  if (failing_) report("saving works again");
  failing_ = false;
}

void PrefStore::fail(std::uint64_t batch, const std::string& problem) {
  auto it = pending_.find(batch);
  if (it == pending_.end()) return;
  // The keys are still in changed_; removing their sent_ entries is what lets the next begin()
  // pick them up. An entry with a newer serial belongs to a later batch and stays.
  for (const auto& [key, c] : it->second)
    if (auto k = sent_.find(key); k != sent_.end() && k->second == c.serial) sent_.erase(k);
  pending_.erase(it);
  if (!failing_)
    report("save failed: " + problem +
           "; playing on what it holds, the changes are kept and saved as soon as " + "it can be written");
  failing_ = true;
}

void PrefStore::lose(std::uint64_t batch, const std::string& problem) {
  if (!pending_.count(batch)) return;
  report(problem + "; reading it again, then writing every value the game holds");
  pending_.clear();
  sent_.clear();
  // If attach() fails, the state stays Stale, so the next save() or close() reads before it
  // writes.
  state_ = Storage::Stale;
  attach();
}

bool PrefStore::close() {
  for (const SettledBatch& s : backend_->settled()) settle(s);
  if (state_ == Storage::Unread || state_ == Storage::Stale) attach();
  if (state_ == Storage::Read) begin(true);
  // What is not in flight now is lost: the game goes back to what storage holds.
  std::size_t lost = 0;
  for (auto it = changed_.begin(); it != changed_.end();) {
    auto sent = sent_.find(it->first);
    if (sent != sent_.end() && sent->second == it->second) {
      ++it;
      continue;
    }
    // Before the erase, which would destroy the key this call refers to.
    revert(it->first);
    it = changed_.erase(it);
    ++lost;
  }
  if (lost > 0) report(std::to_string(lost) + " changed preference(s) could not be saved and are lost");
  backend_->release();
  return lost == 0;
}

void PrefStore::revert(const std::string& key) {
  auto it = base_.find(key);
  // The key was never on storage, so it is removed and get() gives 0 again.
  if (it == base_.end())
    values_.erase(key);
  else
    values_[key] = it->second;
}

// Unlike close(), this also takes back values still in flight, and clearing pending_ makes any
// later outcome for them be ignored.
void PrefStore::abandon() {
  for (const auto& entry : changed_) revert(entry.first);
  changed_.clear();
  pending_.clear();
  sent_.clear();
  backend_->release();
}

PrefRead MemoryBackend::read() {
  PrefRead r;
  deferred_.clear();
  if (storage_.unreadable) {
    r.result = PrefRead::Result::Unreadable;
    r.problem = "cannot be read";
    return r;
  }
  // apply() compares this count with the current one to notice a wipe since the last successful
  // read.
  wipesSeen_ = storage_.wipes;
  r.values = storage_.values;
  return r;
}

Commit MemoryBackend::apply(const std::map<std::string, float>& values, std::string& problem) {
  // Both checks come before the first value is stored, so a batch is written whole or not at all;
  // a wipe is reported ahead of read-only storage.
  if (storage_.wipes != wipesSeen_) {
    problem = "the stored values were cleared";
    return Commit::Lost;
  }
  if (storage_.readOnly) {
    problem = "cannot be written";
    return Commit::Failed;
  }
  for (const auto& [key, value] : values) storage_.values[key] = value;
  return Commit::Done;
}

Commit MemoryBackend::write(std::uint64_t batch, const std::map<std::string, float>& values, bool patient,
                            std::string& problem) {
  // A patient write is applied at once even in deferred mode, so close() gets its outcome
  // directly.
  if (!storage_.deferred || patient) return apply(values, problem);
  deferred_.emplace_back(batch, values);
  return Commit::Pending;
}

std::vector<SettledBatch> MemoryBackend::settled() {
  std::vector<SettledBatch> out;
  for (const auto& [batch, values] : deferred_) {
    SettledBatch s{batch, Commit::Failed, {}};
    // Each abort uses up one batch: with abortNext at 1 and two batches queued, the first fails
    // and the second is applied.
    if (storage_.abortNext > 0) {
      --storage_.abortNext;
      s.problem = "the transaction was aborted";
    } else {
      // Faults are judged now, not when the batch began, so a wipe in between makes it Lost.
      s.outcome = apply(values, s.problem);
    }
    out.push_back(std::move(s));
  }
  deferred_.clear();
  return out;
}

std::optional<float> MemoryBackend::stored(const std::string& key) const {
  // Looks at storage itself, so a queued batch does not show here until settled() has applied it.
  auto it = storage_.values.find(key);
  if (it == storage_.values.end()) return std::nullopt;
  return it->second;
}

void MemoryBackend::release() { deferred_.clear(); }

} // namespace velora
