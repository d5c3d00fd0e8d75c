// The flowsheet of the host stand-in: the container of top-level models,
// global structures, flowsheet-wide values (the targets of global links)
// and component lists, and the builder that gives every object its links,
// dimensions and assignments.
//
// More on it: README.md in this folder, section "zek_flowsheet.h".
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "zek_library.h"
#include "zek_members.h"
#include "zek_messages.h"

namespace zek {

// The real variables among a container's own members and the elements of
// its arrays (a sub-model's are its own).
std::vector<ZQ_REALVARIABLE*> RealVariables(ZQ_Container& c);
// The containers a container holds: its sub-models and ports, its arrays'
// elements, what its virtual members stand for, a structure reference's
// dummy instance while it names no structure.
void SubContainers(ZQ_Container& c, std::vector<ZQ_Container*>& out);

using ModelFactory = ZQ_ModelType* (*)();

struct BuildResult {
  bool ok = false;
  int rounds = 0;
  std::string error;  // empty when ok
};

// One member's state as a build round compares it (Flowsheet::snapshot):
// the member, and a number, a link or a text as its kind has.
struct BuildState {
  const void* at = nullptr;
  const void* link = nullptr;
  std::uint64_t number = 0;
  std::string text;
  bool operator==(const BuildState&) const = default;
};

class Flowsheet : public ZQ_StructureDirectory {
 public:
  static constexpr int kTopLevel = 1000;
  static constexpr int kLevelStep = 10;

  Flowsheet();
  ~Flowsheet() override;
  Flowsheet(const Flowsheet&) = delete;
  Flowsheet& operator=(const Flowsheet&) = delete;

  // --- model types ----------------------------------------------------------
  void RegisterFactory(const std::string& type, ModelFactory factory);
  // Factories not registered are looked up in `library` as "<TYPE>Factory".
  void UseLibrary(const Library* library) { m_library = library; }
  ModelFactory FindFactory(const std::string& type) const;

  // --- objects ----------------------------------------------------------------
  // A top-level model of `type` named `name`; null with Error() set when the
  // type is unknown, the name taken or the factory fails.
  ZQ_ModelType* AddModel(const std::string& type, const std::string& name);
  // Takes an object made elsewhere as a top-level model (one reference).
  ZQ_ModelType* AdoptModel(ZQ_ModelType* model, const std::string& name);
  ZQ_ModelType* AddStructure(const std::string& type, const std::string& name);
  ZQ_ModelType* AdoptStructure(ZQ_ModelType* structure, const std::string& name);
  ZQ_ModelType* Model(const std::string& name) const;
  ZQ_ModelType* Structure(const std::string& name) const;
  ZQ_ModelType* FindStructure(const char* name) override { return Structure(name ? name : ""); }

  // The component list `name`, made empty on first use.  The list itself
  // is the host's own (its options, a list copied whole): setting its
  // components directly (ZQ_COMPONENTLIST::SetComponents) checks no name
  // against the component table and leaves the flowsheet unaware that it
  // needs a build.  A user of the flowsheet gives components through
  // SetComponents below, the one checked way.
  ZQ_COMPONENTLIST& ComponentList(const std::string& name);
  // Gives a list its components, from quote-terminated names ("WATER\"N2\"").
  // With a component table installed (the base library installs its own)
  // every name must be one the table knows, and the list holds the table's
  // name for it; an unknown name is refused and named, and the list stays
  // as it was.  The flowsheet then needs a build.
  bool SetComponents(const std::string& list, const std::string& names);
  // The table's name for a component name or alias, or null when unknown.
  using ComponentNamer = const char* (*)(const char* nameOrAlias);
  // The table's names and their aliases, for a refusal to offer the near
  // ones and list the names.
  using ComponentLister = void (*)(std::vector<std::string>& names, std::vector<std::string>& aliases);
  static void SetComponentNamer(ComponentNamer namer, ComponentLister lister = nullptr);
  // What the host's notes on given values ask of the component table (°C):
  // a component's critical temperature and normal boiling point, and the
  // highest temperature its property package takes.  The base library
  // installs its table's; false where none is installed or the name is
  // unknown.
  struct ComponentConstants {
    double criticalT, boilingT, highestT;
  };
  using ComponentConstantsOf = bool (*)(const char* name, ComponentConstants& out);
  static void SetComponentConstants(ComponentConstantsOf of);
  static bool ConstantsOf(const char* name, ComponentConstants& out);
  // Points a top-level model (or structure) at the list `listName`.
  bool UseList(const std::string& objectName, const std::string& listName);

  // The flowsheet-wide object behind global links named `name`, or null.
  ZQ_Type* Global(const std::string& name) const;
  // The member made for external reference `name` of top-level `model`.
  ZQ_Type* StandIn(const std::string& model, const std::string& name) const;

  // --- access by path -----------------------------------------------------------
  // "M1.T", "M1.SUB(1).K", "M1.X(\"A\",2)", "M1.SLOT.VALUE(3)": the first
  // name is a model, structure or global value; links and slots are
  // followed on the way.  Null with Error() set when nothing is there.
  ZQ_Type* Find(const std::string& path);
  // Sets the value at `path` as the user's.  A path that a build can still
  // make (a top-level model's external reference, a global value, an
  // element of an array the build sizes) may be set before it exists, so
  // that create, set, build, solve works in that order: the value is kept
  // and set as the user's in the build round that makes its target; a
  // path the build does not make then fails the build, named.  A global or
  // a top-level model's external reference gets it before any assignment
  // runs (the first round links every top-level object first), and a
  // sub-model's global as soon as its links are made: no assignment acts
  // on the default of a flag the user set (a bound made then would stay).  A path that
  // can never exist (a member the model does not have, or past a build
  // that nothing has changed since, an element its array's sets do not
  // have) fails at once.  A name refused is answered with the near ones.
  bool SetValue(const std::string& path, const KRValue& value);
  bool SetSpec(const std::string& path, ZQ_SpecType spec);

  // --- connections ------------------------------------------------------------------
  // Joins two ports by path ("B1.OUT", "B2.FEED").  A multiport end gets a
  // connection port named `name` (or a generated name).  Connecting makes
  // both ports report IsConnected; the assembled system then equates every
  // variable the two ports share by name (array elements by index), first
  // port minus second, as the host's connection equations do.  Ports that
  // do not exist yet (elements made by the build) are joined when they
  // appear; a connection that never finds its ports fails the build.
  // Starts cross a connection: where one end of a pair holds a value the
  // user set (or an earlier build's variable one apart from its type's
  // default, as a solve leaves it) and the other end is free with nothing
  // but its type's default, the build starts that end at the same value.
  // Refused at once: two inlets or two outlets of different objects and a
  // heat port joined to a material port (where both ends exist), and a
  // port, not a multiport, that an earlier connection or stub holds.
  // The port types say no more (a material port carries any stream), so a
  // liquid outlet joined to a vapour inlet is taken.
  bool Connect(const std::string& from, const std::string& to, const std::string& name = "");
  // A connection with one open end (a stub): the port at `port`, or a new
  // connection port `name` of the multiport there, reports connected, but
  // the assembly writes no connection equation for it; its variables stay
  // the caller's to fix.  Kept across rebuilds like a joint.
  bool ConnectStub(const std::string& port, const std::string& name = "");
  // The joined ports, after a build.
  std::vector<std::pair<ZQ_PortType*, ZQ_PortType*>> JoinedPorts() const;
  // Joins a signal to a variable, both real variables by path: the
  // assembly adds one row, target minus source, and the target's
  // ISCONNECTED holds (ISMATCHED keeps its port meaning).  Changes the
  // structure: the flowsheet needs a build.
  bool ConnectSignal(const std::string& source, const std::string& target);
  // The joined variables, (target, source), after a build.
  std::vector<std::pair<ZQ_REALVARIABLE*, ZQ_REALVARIABLE*>> JoinedVariables() const;
  // Where the start walk tears a recycle: the connections and signals from
  // top-level model `from` into `to` (RunStartWalk).  Loops these leave
  // uncut are torn where the loops' structure says.
  void Tear(const std::string& from, const std::string& to);
  const std::vector<std::pair<std::string, std::string>>& Tears() const { return m_tears; }

  // --- building -------------------------------------------------------------------
  static constexpr int kBuildRounds = 20;  // the most rounds a build takes by default
  // `by`: what asked for the build ("a steady solve"), for the refusal of
  // a run under way whose structure it replaced (TakenUpByBuilds); empty:
  // the caller itself.
  BuildResult Build(int maxRounds = kBuildRounds, const std::string& by = {});
  bool Built() const { return m_builds > 0; }
  // Whether something that shapes the flowsheet changed since the last
  // build (objects, options, parameters, specifications, sets, lists).
  bool NeedsBuild() const { return m_builds == 0 || m_dirty; }
  // The paths of the values and specifications set where nothing held
  // them yet, kept for the build that makes them, and the settings
  // dropped: a run under way builds nothing, so it refuses them.
  std::vector<std::string> DropUnplaced();
  // What changed since the last build in what only a build takes up
  // (specifications, options and other parameters but the real ones,
  // objects, lists, connections), each named once as it was changed: a
  // run under way holds the structure it started on.
  const std::vector<std::string>& ReshapedSinceBuild() const { return m_reshaped; }
  // Each build that took such changes up, in order: what asked for it and
  // what it took up (ReshapedSinceBuild as the build found it).  A run
  // keeps how many there were at its start: one more is a structure
  // other than the one the run holds (objects, cells and rows it reads
  // may have gone), so it goes on no further.
  struct TakenUp {
    std::string by;
    std::vector<std::string> what;
  };
  const std::vector<TakenUp>& TakenUpByBuilds() const { return m_takenUp; }
  void MarkChanged() { m_dirty = m_setsMayChange = true; }

  // --- a steady solve that failed ------------------------------------------------
  // The values the last steady solve that failed moved
  // (SolveSteadyState): its unknowns, each with the value it held as the
  // solve began and the one the solve left, its failed iterate, which
  // stays on the flowsheet for a diagnosis.  Failed solves in a row keep
  // the values the first began from, for each unknown that still stood
  // at the iterate the one before left; nothing else is kept of them.
  // Forgotten at a solve that converges, at a build that takes up a
  // change only a build takes up (the unknowns may have gone with it) and
  // at a run's start.
  void NoteFailedSolve(const std::vector<ZQ_VarParam*>& unknowns, std::vector<double> began,
                       std::vector<double> left);
  void ForgetFailedSolve();
  bool FailedSolveStands() const { return !m_failedSolve.unknowns.empty(); }
  // Puts back, of the values the last failed solve moved, each that still
  // stands as the solve left it (a value set since stays), to the value
  // it held as the solve began, and forgets the solve: a run under way
  // goes on from the point it held before it (Integrator::IntegrateTo).
  // Returns how many values went back.
  int PutBackFailedSolve();

  // Every container of the flowsheet in build order (structures, then each
  // model before its sub-models).
  std::vector<ZQ_Container*> Containers();
  // Top-level objects in the order they were added.
  std::vector<ZQ_ModelType*> Models() const;

  const std::string& Error() const { return m_error; }

  // Reports a condition that the objects at `paths` meet (every one that
  // meets it now, in the order met) as one message at `level`
  // (GroupedReport), when it is news to this flowsheet: when one of them did
  // not meet it as last reported.  While it stands, it is not said again,
  // however often the flowsheet is built and solved; an object for which it
  // went away and came back has it said again, with the others.  Empty
  // `paths`: it went away for all.
  void ReportGrouped(const std::string& condition, const std::vector<std::string>& paths,
                     MessageLevel level);
  // The same for the objects themselves, named by their paths only where
  // the list is not the one last reported under the same build: the same
  // objects since then have the same paths, and the report stands as it is
  // (an assembly's note on its variables, at every solve of a large
  // flowsheet).
  void ReportGroupedObjects(const std::string& condition, const std::vector<const ZQ_Containable*>& objects,
                            MessageLevel level);
  // The paths of the objects that meet `condition` as last reported, in the
  // order met: the whole list behind a report that names the first few.
  const std::vector<std::string>& ReportedPaths(const std::string& condition) const;

 private:
  struct Entry {
    std::string name;
    ZQ_ModelType* object;  // one reference held
  };
  struct StandInKey {
    ZQ_Containable* model;
    std::string name;
    bool operator<(const StandInKey& o) const {
      return model != o.model ? model < o.model : name < o.name;
    }
  };

  // A value or a specification the user sets at a path.
  struct Setting {
    std::string path;
    bool isSpec;
    KRValue value;
    ZQ_SpecType spec;
  };
  ZQ_Type* find(const std::string& path, bool* mayAppear);
  bool set(const Setting& s);
  bool apply(ZQ_Type& target, const Setting& s);
  // Applies the kept settings whose paths now exist; the problems, one a
  // line.  `final`: the ones still missing are problems too, and dropped.
  std::string applyPending(bool final);
  // Marks the flowsheet for a build, for `what` (ReshapedSinceBuild).
  void reshape(const std::string& what);

  ZQ_ModelType* adopt(std::vector<Entry>& list, ZQ_ModelType* object, const std::string& name);
  void process(ZQ_Container& c, int level, bool topLevel);
  void collect(ZQ_Container& c, std::vector<ZQ_Container*>& out);
  void resolveLinks(ZQ_Container& c, bool topLevel);
  void resolveExternal(ZQ_ExternalBase& ref, ZQ_Container& owner, bool topLevel, int depth);
  void resolveGlobal(ZQ_GlobalBase& link);
  void resolveVirtual(ZQ_VirtualBase& slot);
  void resolveComponentList(ZQ_Container& c, bool topLevel);
  // What a build round changed: every member's state in the containers'
  // order (snapshot), or by path as text (namedSnapshot, for a message).
  std::vector<BuildState> snapshot();
  std::map<std::string, std::string> namedSnapshot();
  size_t m_lastSnapshot = 0;  // members the last snapshot held
  template <class Visit>
  bool forEachValue(Visit visit);
  void startRebuild();
  void restoreUnassigned();
  void keepValues();
  void startAcrossJoints();
  std::string unresolvedLinks();

  std::map<std::string, ModelFactory> m_factories;  // key: upper-case type name
  const Library* m_library = nullptr;
  std::vector<Entry> m_models;
  std::vector<Entry> m_structures;
  // By upper-case name: paths and joints find their objects at every
  // build round without a walk over all of them.
  std::unordered_map<std::string, ZQ_ModelType*> m_modelIndex, m_structureIndex;
  std::map<std::string, std::unique_ptr<ZQ_COMPONENTLIST>> m_lists;  // key: upper-case
  std::map<std::string, std::string> m_modelLists;                    // object -> list
  std::map<std::string, ZQ_Type*> m_globals;                          // key: upper-case
  std::map<StandInKey, ZQ_Type*> m_standIns;
  std::map<ZQ_Container*, ZQ_Container*> m_holders;  // sub-model -> holder
  struct Joint {
    std::string from, to, name;  // `to` empty: a stub
    ZQ_PortType* first = nullptr;
    ZQ_PortType* second = nullptr;
  };
  std::vector<Joint> m_joints;
  // The joints by the top-level object their ends name (upper case), so
  // that a new connection is checked against those of its own objects.
  std::unordered_map<std::string, std::vector<size_t>> m_jointsAt;
  void addJoint(Joint j);
  // The refusal of joining `port` (at `path`, null while the build has
  // not made it) when an earlier connection or stub holds it; empty when
  // none does or it is a multiport, which takes any number.
  std::string heldBy(const std::string& path, ZQ_Type* port, bool multi) const;
  struct SignalJoint {
    std::string from, to;
    ZQ_REALVARIABLE* source = nullptr;
    ZQ_REALVARIABLE* target = nullptr;
  };
  std::vector<SignalJoint> m_signals;
  std::vector<std::pair<std::string, std::string>> m_tears;
  // Finds the ports of every joint; false when one end is still missing.
  bool resolveJoints(std::string* missing);
  ZQ_PortType* jointEnd(const std::string& path, const std::string& name);
  int m_builds = 0;
  bool m_dirty = true;
  // Whether something changed since the last build that may change a set
  // (all that m_dirty counts but a specification): while not, an element
  // an array lacks is one no build makes.
  bool m_setsMayChange = true;
  // Conditions as last reported, with the paths that meet them (each
  // ended by a '\0', in one text; as a list only once ReportedPaths asks);
  // and those of them the last build found (they end with the build that
  // no longer finds them).
  struct Standing {
    std::string paths;
    std::vector<std::string> listed;
    bool isListed = false;
    // The objects behind the paths, where they were reported as objects,
    // and the build they were reported in (-1: none).
    std::vector<const ZQ_Containable*> objects;
    int build = -1;
  };
  mutable std::map<std::string, Standing> m_standing;
  std::set<std::string> m_builtConditions;
  void reportBuildConditions(const std::vector<GatheredCondition>& met);
  std::vector<Setting> m_pending;     // set before their paths existed
  std::vector<std::string> m_reshaped;  // what a build must take up, since the last one
  std::vector<TakenUp> m_takenUp;
  struct FailedSolve {
    std::vector<ZQ_VarParam*> unknowns;
    std::vector<double> began, left;
  };
  FailedSolve m_failedSolve;
  std::string m_refused;              // settings this build could not apply
  std::string m_error;
  ZQ_StructureDirectory* m_previousDirectory = nullptr;
};

}  // namespace zek
