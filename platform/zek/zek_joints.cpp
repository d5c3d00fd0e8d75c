/*
 * Keeps one process-wide list of the joints that models make between two ports, one entry per
 * holder and member. ZQ_ModelType::Connection resolves both ends, making a named connection port
 * where an end is a multiport, then marks the ports connected and records the joint.
 * BeginAssignments and EndAssignments bracket a round of assignments: the holder's joints not made
 * again in between are dropped. ForgetJointEnd drops those that name an object being destroyed.
 * Refusals gather as text until TakeJointFaults collects them.
 */
#include "zek_joints.h"

#include <vector>

#include "zek_equations.h"
#include "zek_members.h"
#include "zek_record.h"

namespace zek {
namespace {

// Holds plain pointers and owns none of them, so an entry has to go when an object it names is
// destroyed. `given` keeps the ends as passed, to recognise a repeated call; `port` keeps what
// they resolved to, which differs where an end is a multiport.
struct Joint {
  const ZQ_Containable* holder = nullptr;
  ZQ_ModelType* holderModel = nullptr;
  const ZQ_Containable* member = nullptr;
  ZQ_Container* given[2] = {nullptr, nullptr};
  ZQ_PortType* port[2] = {nullptr, nullptr};
  // Set where the end is a multiport: port[k] is the connection port `name`
  // this joint made on it.
  ZQ_MULTIPORT_BaseType* multi[2] = {nullptr, nullptr};
  std::string name;
  bool made = true;  // made (again) by the holder's current assignments call
};

// Never destroyed: containables may outlive static destruction.
std::vector<Joint>& joints() {
  static auto* all = new std::vector<Joint>;
  return *all;
}

std::string& faults() {
  static auto* text = new std::string;
  return *text;
}

// The result points into the vector and is good only until a joint is added or erased.
Joint* find(const ZQ_Containable* holder, const ZQ_Containable* member) {
  for (Joint& j : joints())
    if (j.holder == holder && j.member == member) return &j;
  return nullptr;
}

// drop asks this after its joint has left the list, so a hit means that another joint or the
// flowsheet still needs the port connected.
bool held(const ZQ_PortType* port) {
  if (port->m_heldByFlowsheet) return true;
  for (const Joint& j : joints())
    if (j.port[0] == port || j.port[1] == port) return true;
  return false;
}

// Undoes a joint already taken out of the list.  `gone` is an object being
// destroyed (null: none): nothing of it is touched.
void drop(const Joint& j, const ZQ_Containable* gone) {
  for (int k = 0; k < 2; ++k) {
    ZQ_PortType* port = j.port[k];
    if (port == nullptr || port == gone) continue;
    // The flag is cleared before the multiport gives up the connection, because the port goes with
    // that removal.
    if (!held(port)) port->SetConnected(false);
    if (j.multi[k] != nullptr && j.multi[k] != gone) j.multi[k]->RemoveConnectionPort(j.name.c_str());
  }
  if (j.holder != gone && j.holderModel != nullptr) j.holderModel->ForgetConnections();
}

template <class Match>
void dropAll(Match match, const ZQ_Containable* gone) {
  auto& all = joints();
  for (size_t k = 0; k < all.size();) {
    if (!match(all[k])) {
      ++k;
      continue;
    }
    // Copied and erased before the drop: removing a connection port can destroy objects and so
    // re-enter this list through ForgetJointEnd, which must not find the same joint again.
    Joint j = all[k];
    all.erase(all.begin() + static_cast<long>(k));
    drop(j, gone);
    k = 0;  // dropping may have dropped others
  }
}

// The name of the connection port a member gives a multiport end: an
// element's index as text, or the member's own name.
std::string portName(const ZQ_Container& member) {
  if (auto* array = dynamic_cast<const ZQ_Matrix*>(member.ViaArray())) {
    for (int k = 0; k < array->ElementCount(); ++k) {
      if (array->ElementAt(k) != &member) continue;
      // A key of the integer 2 and the text LIQ gives "2,LIQ".
      std::string text;
      for (const ZQ_Index& idx : array->KeyAt(k))
        text += (text.empty() ? "" : ",") + (idx.isText ? idx.s : std::to_string(idx.i));
      return text;
    }
  }
  return member.Name();
}

}  // namespace

bool JointEnds(const ZQ_ModelType& holder, const ZQ_Container& member, ZQ_PortType*& first,
               ZQ_PortType*& second) {
  const Joint* j = find(&holder, &member);
  if (j == nullptr) return false;
  first = j->port[0];
  second = j->port[1];
  return true;
}

int AssignedJointCount() { return static_cast<int>(joints().size()); }

void BeginAssignments(const ZQ_Containable& holder) {
  for (Joint& j : joints())
    if (j.holder == &holder) j.made = false;
}

void EndAssignments(const ZQ_Containable& holder) {
  // If a holder joined members A, B and C last round but only A and B in this one, C still has
  // `made` false and its joint goes.
  dropAll([&](const Joint& j) { return j.holder == &holder && !j.made; }, nullptr);
}

void ForgetJointEnd(const ZQ_Containable* gone) {
  if (joints().empty()) return;
  dropAll(
      [&](const Joint& j) {
        return j.holder == gone || j.member == gone || j.given[0] == gone || j.given[1] == gone ||
               j.port[0] == gone || j.port[1] == gone;
      },
      gone);
}

std::string TakeJointFaults() {
  std::string out;
  out.swap(faults());
  return out;
}

}  // namespace zek

int ZQ_ModelType::Connection(unsigned context, unsigned level, int seq, ZQ_Container& member,
                             ZQ_Container& from, ZQ_Container& to) {
  zek::record([&] {
    return "Connection(" + std::to_string(seq) + ", " + member.PathName() + ", " + from.PathName() +
           ", " + to.PathName() + ")";
  });
  // An end the same round makes later: the next round joins it.
  if (member.IsSentinel() || from.IsSentinel() || to.IsSentinel()) return 0;
  if (zek::Joint* j = zek::find(this, &member)) {
    if (j->given[0] == &from && j->given[1] == &to) {
      j->made = true;
      return 0;
    }
    // The same member with other ends: the joint moves.
    zek::Joint old = *j;
    zek::joints().erase(zek::joints().begin() + (j - zek::joints().data()));
    // The old joint must go first: its connection port may have the same name on the same
    // multiport, and the new one would then be refused as taken.
    zek::drop(old, nullptr);
  }
  zek::Joint n;
  n.holder = this;
  n.holderModel = this;
  n.member = &member;
  n.given[0] = &from;
  n.given[1] = &to;
  n.name = zek::portName(member);
  ZQ_Container* ends[2] = {&from, &to};
  for (int k = 0; k < 2; ++k) {
    if (auto* multi = dynamic_cast<ZQ_MULTIPORT_BaseType*>(ends[k])) {
      std::string problem;
      if (multi->FindConnectionPort(n.name.c_str()) != nullptr)
        problem = "is already taken by another joint";
      else if ((n.port[k] = multi->CreateConnectionPort(n.name.c_str(), context)) == nullptr)
        problem = "could not be made";
      else
        n.multi[k] = multi;
      if (!problem.empty()) {
        zek::faults() += "\n  " + PathName() + ", connection " + member.PathName() +
                         ": the connection port \"" + n.name + "\" of " + multi->PathName() + " " +
                         problem;
        // A refusal at the second end takes back the port just made at the first, so the failed
        // call leaves no stray connection name.
        if (k == 1 && n.multi[0] != nullptr) n.multi[0]->RemoveConnectionPort(n.name.c_str());
        return -1;
      }
    } else if ((n.port[k] = dynamic_cast<ZQ_PortType*>(ends[k])) == nullptr) {
      zek::faults() += "\n  " + PathName() + ", connection " + member.PathName() + ": " +
                       ends[k]->PathName() + " is no port";
      if (k == 1 && n.multi[0] != nullptr) n.multi[0]->RemoveConnectionPort(n.name.c_str());
      return -1;
    }
  }
  n.port[0]->SetConnected(true);
  n.port[1]->SetConnected(true);
  zek::joints().push_back(n);
  ForgetConnections();
  return 0;
}

bool ZQ_ModelType::HasJoint(const ZQ_Container& member) const {
  return zek::find(this, &member) != nullptr;
}

void ZQ_MULTIPORT_BaseType::RemoveConnectionPort(const char* name) {
  // The name is taken out of a copy of the set, and the result goes back through Assign.
  ZQ_StrSetValue names(static_cast<const ZQ_SetValue&>(m_connectionNames.v()));
  names -= name;
  ZQ_Value value(names, 0, 0, 0);
  m_connectionNames.Assign(&value);
}
