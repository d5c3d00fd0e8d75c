// Joints a composite model makes in its own ExecuteAssignments.
//
// A holder joins its own ports and its sub-models' ports with
// Connection(context, level, seq, member, from, to).  The host keeps one
// joint per (holder, member):
//  - ends: a port is itself; a multiport end gets the connection port named
//    after the member (an element's index as text, "3" for IS6(3), or a
//    scalar member's own name, "STEAM"), made on first use and found
//    afterwards.  A name already taken on that multiport by another joint
//    is refused and reported at the build, never merged;
//  - effect: both ends read connected and a multiport's connection set
//    gains the name (structural changes, so the build runs another round).
//    The same joint made again changes nothing; the same member with other
//    ends moves the joint, and a connection port it made goes;
//  - tear-down: the flowsheet brackets each ExecuteAssignments call with
//    BeginAssignments/EndAssignments, and every joint of the holder the
//    call did not make again goes at its end.  A joint one of whose ends,
//    its member or its holder is destroyed goes at that moment (the
//    containable's destructor tells the host), so no pointer to a
//    destroyed port is kept.  A port no joint holds any longer (and no
//    joint of the flowsheet) reads unconnected;
//  - equations: the holder's own connection statements find the joint by
//    member and equate its resolved ends (ZQ_ModelType::Connection); the
//    assembly writes rows for the flowsheet's joints only.
#pragma once
#include <string>

class ZQ_Containable;
class ZQ_Container;
class ZQ_ModelType;
class ZQ_PortType;

namespace zek {

// The resolved ends of the joint `holder` made for `member`; false when
// there is none.
bool JointEnds(const ZQ_ModelType& holder, const ZQ_Container& member, ZQ_PortType*& first,
               ZQ_PortType*& second);
// Number of joints held by all models (for tests).
int AssignedJointCount();

// The flowsheet's bracket around one ExecuteAssignments call of `holder`.
void BeginAssignments(const ZQ_Containable& holder);
void EndAssignments(const ZQ_Containable& holder);

// Called as a containable is destroyed: the joints that name it go.
void ForgetJointEnd(const ZQ_Containable* gone);

// Refusals since the last call, one a line (empty: none).
std::string TakeJointFaults();

}  // namespace zek
