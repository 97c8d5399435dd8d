// The host bridge's registry and its static and object calls.
#include "host/bridge/HostBridge.h"

#include <exception>

#include "engine/base/Log.h"

// Keeps host functions in two tables, static and object, under a key made of class, name and
// signature, and runs them by name for the rest of the program. Registration parses the signature
// once and stores the argument count and result kind, which each call then checks and applies. An
// object call first asks the registered static getObj for the activity and passes that handle on.
// Refused calls and exceptions end inside the bridge as false with a zero result.
HostBridge& HostBridge::instance() {
  static HostBridge b;
  return b;
}

// Accepts int and bool arguments and a void, bool, int or object result. "(IZ)V" has its bracket
// at index 3, which gives 2 arguments and result V; "()Ljava/lang/Object;" gives 0 and L. Both
// outputs are written only on success or just before it, so a caller must ignore them on false.
bool HostBridge::parseSignature(const std::string& sig, int& argCount, char& result) {
  if (sig.size() < 3 || sig[0] != '(') return false;
  size_t close = sig.find(')');
  if (close == std::string::npos) return false;
  for (size_t i = 1; i < close; ++i)
    if (sig[i] != 'I' && sig[i] != 'Z') return false;
  std::string ret = sig.substr(close + 1);
  if (ret == "V" || ret == "Z" || ret == "I") {
    result = ret[0];
  } else if (ret.size() > 2 && ret.front() == 'L' && ret.back() == ';' &&
             ret.find(';') == ret.size() - 1) {
    result = 'L';
  } else {
    return false;
  }
  argCount = int(close - 1);
  return true;
}

std::string HostBridge::key(const std::string& cls, const std::string& name,
                            const std::string& sig) {
  // The signature is part of the key, so overloads live side by side: show with (I)V and show with
  // (Z)V are two entries.
  return cls + "." + name + sig;
}

bool HostBridge::registerStatic(const std::string& cls, const std::string& name,
                                const std::string& sig, StaticFn fn) {
  Entry e;
  // A refused registration leaves an earlier entry under the same key in place; an accepted one
  // replaces it.
  if (!fn || name.empty() || !parseSignature(sig, e.argCount, e.result)) return false;
  e.fn = std::move(fn);
  statics_[key(cls, name, sig)] = std::move(e);
  return true;
}

bool HostBridge::registerMethod(const std::string& cls, const std::string& name,
                                const std::string& sig, MethodFn fn) {
  Entry e;
  if (!fn || name.empty() || !parseSignature(sig, e.argCount, e.result)) return false;
  e.method = std::move(fn);
  methods_[key(cls, name, sig)] = std::move(e);
  return true;
}

void HostBridge::unregister(const std::string& cls, const std::string& name,
                            const std::string& sig) {
  // Both tables are cleared of the key, since a static and an object function may share it; a
  // missing key is no error.
  statics_.erase(key(cls, name, sig));
  methods_.erase(key(cls, name, sig));
}

void HostBridge::clear() {
  statics_.clear();
  methods_.clear();
}

bool HostBridge::hasStatic(const std::string& cls, const std::string& name,
                           const std::string& sig) const {
  return statics_.count(key(cls, name, sig)) > 0;
}

bool HostBridge::hasMethod(const std::string& cls, const std::string& name,
                           const std::string& sig) const {
  return methods_.count(key(cls, name, sig)) > 0;
}

void HostBridge::skip(const std::string& name, const std::string& sig, const char* why) {
  // Counts calls turned away before their function ran; a function that throws is not counted.
  ++skipped_;
  ox::log("host: %s %s %s, skipped", name.c_str(), sig.c_str(), why);
}

bool HostBridge::runStatic(const std::string& cls, const std::string& name, const std::string& sig,
                           const Args& args, long long& out) {
  out = 0;
  auto it = statics_.find(key(cls, name, sig));
  if (it == statics_.end()) {
    skip(name, sig, "not found");
    return false;
  }
  // The number of arguments is checked, not their values: a bool argument may arrive as any
  // number.
  if (int(args.size()) != it->second.argCount) {
    skip(name, sig, "called with the wrong number of arguments");
    return false;
  }
  char result = it->second.result;
  StaticFn fn = it->second.fn;  // a copy: the host may re-register while it runs
  try {
    out = fn(args);
  } catch (const std::exception& e) {
    ox::log("host: %s %s failed: %s", name.c_str(), sig.c_str(), e.what());
    out = 0;
    return false;
  } catch (...) {
    out = 0;
    return false;
  }
  if (result == 'V') out = 0;
  // A bool result becomes exactly 0 or 1, so a host function that returns 5 yields 1; int and
  // object results pass unchanged.
  if (result == 'Z') out = out != 0;
  return true;
}

bool HostBridge::runObject(const std::string& name, const std::string& sig, const Args& args,
                           long long& out) {
  out = 0;
  long long self = 0;
  // Without a registered getObj, or when it returns 0, no object call can run, even if its method
  // is registered.
  if (!runStatic(kActivity, "getObj", "()Ljava/lang/Object;", {}, self) || self == 0) return false;
  ++localRefs_;  // the activity as a local reference, released below whatever happens
  bool ok = false;
  auto it = methods_.find(key(kActivity, name, sig));
  if (it == methods_.end()) {
    skip(name, sig, "not found on the activity");
  } else if (int(args.size()) != it->second.argCount) {
    skip(name, sig, "called with the wrong number of arguments");
  } else {
    char result = it->second.result;
    // The function is copied here too, so replacing or removing its entry during the call does not
    // destroy what is running.
    MethodFn fn = it->second.method;
    try {
      out = fn(self, args);
      if (result == 'V') out = 0;
      if (result == 'Z') out = out != 0;
      ok = true;
    } catch (const std::exception& e) {
      ox::log("host: %s %s failed: %s", name.c_str(), sig.c_str(), e.what());
      out = 0;
    } catch (...) {
      out = 0;
    }
  }
  // Both catch branches fall through to here, so a method that throws still gives its reference
  // back.
  --localRefs_;
  return ok;
}

bool HostBridge::callStaticVoid(const std::string& name, const std::string& sig, const Args& args) {
  long long out;
  return runStatic(kActivity, name, sig, args, out);
}

bool HostBridge::callStaticBool(const std::string& name, const std::string& sig, const Args& args) {
  long long out;
  // False means either that the function said no or that it could not be run; the caller cannot
  // tell which.
  return runStatic(kActivity, name, sig, args, out) && out != 0;
}

int HostBridge::callStaticInt(const std::string& name, const std::string& sig, const Args& args) {
  long long out;
  // A failed call reads as 0, the same as a real result of 0.
  if (!runStatic(kActivity, name, sig, args, out)) return 0;
  return int(out);
}

bool HostBridge::callObjectVoid(const std::string& name, const std::string& sig, const Args& args) {
  long long out;
  // The return value tells whether the method ran to its end, not what it returned.
  return runObject(name, sig, args, out);
}

bool HostBridge::callObjectBool(const std::string& name, const std::string& sig, const Args& args) {
  long long out;
  return runObject(name, sig, args, out) && out != 0;
}
