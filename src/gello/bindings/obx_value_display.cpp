/*
 * Gives the display text of an OBX value and puts runs of OBX segments into dotted-number order.
 * The text comes from one process-wide hook, kept under a mutex, or from the raw field while none
 * is installed. The sort reads its keys from the segments once per run and then applies each swap
 * to segments and keys alike.
 */
#include "gello/bindings/obx_value_display.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <vector>

#include "framework/config_list.h"
#include "platform/text_case.h"

namespace qv {

namespace {

std::mutex g_hookLock;
TOBXValueTextHook& Hook() {
  static TOBXValueTextHook hook;
  return hook;
}

std::string WrittenValue(const Ref<IOBX>& obx) {
  std::string text;
  for (int i = 0, n = obx->GetObservation_ValueCount(); i < n; ++i) {
    if (i) text += '~';
    text += obx->GetObservation_Value(i);
  }
  return text;
}

bool ReadNumber(const std::string& s, long long& v) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole part must be a number that fits 64 bits; "12a" or an overflowing one is compared as
  // text.
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

void SetOBXValueTextHook(TOBXValueTextHook hook) {
  std::lock_guard<std::mutex> g(g_hookLock);
  Hook() = std::move(hook);
}

std::string ObservationValueText(const Ref<IOBX>& obx) {
  if (!obx) return {};
  TOBXValueTextHook hook;
  {
    std::lock_guard<std::mutex> g(g_hookLock);
    // Copied under the lock and called after it, so a hook may install another one without
    // deadlock.
    hook = Hook();
  }
  return hook ? hook(obx) : WrittenValue(obx);
}

int CompareDottedNumbers(const std::string& a, const std::string& b) {
  std::vector<std::string> pa, pb;
  SplitToStrings(pa, a, ".");
  SplitToStrings(pb, b, ".");
  const size_t n = std::min(pa.size(), pb.size());
  for (size_t i = 0; i < n; ++i) {
    long long x = 0, y = 0;
    const bool nx = ReadNumber(pa[i], x), ny = ReadNumber(pb[i], y);
    if (nx && ny) {
      // Equal numbers go on to the next part, so "1.01" and "1.1" compare as equal.
      if (x != y) return x < y ? -1 : 1;
    } else if (nx != ny) {
      return nx ? -1 : 1;
    } else if (int c = pa[i].compare(pb[i]); c != 0) {
      return c < 0 ? -1 : 1;
    }
  }
  // With all common parts equal the shorter one comes first: "1" before "1.1".
  return pa.size() == pb.size() ? 0 : (pa.size() < pb.size() ? -1 : 1);
}

void SortOBXRuns(THL7MsgTranslator& translator, int start) {
  const int count = translator.GetSegmentCount();
  for (int i = std::max(start, 0); i < count;) {
    if (translator.GetSegmentName(i) != "OBX") {
      ++i;
      continue;
    }
    int end = i;
    while (end < count && translator.GetSegmentName(end) == "OBX") ++end;
    struct TKey {
      std::string subId, setId;
    };
    std::vector<TKey> keys;
    for (int k = i; k < end; ++k) {
      Ref<IOBX> obx = As<IOBX>(translator.GetSegment(k));
      keys.push_back({obx->GetObservation_SubID(), obx->GetSet_ID()});
    }
    // A stable selection by swaps keeps the segment list and the keys in step.
    for (int a = 0; a < end - i; ++a) {
      int best = a;
      for (int b = a + 1; b < end - i; ++b) {
        const int c = CompareDottedNumbers(keys[b].subId, keys[best].subId);
        // Strictly smaller, so among equal keys the earliest is chosen; the set ID counts just
        // when the sub-IDs are equal.
        if (c < 0 || (c == 0 && CompareDottedNumbers(keys[b].setId, keys[best].setId) < 0)) best = b;
      }
      // Moving best to a one step at a time keeps equal keys in order.
      for (int b = best; b > a; --b) {
        translator.SwapSegments(i + b - 1, i + b);
        std::swap(keys[b - 1], keys[b]);
      }
    }
    i = end;
  }
}

}  // namespace qv
