// velora-sim under Node sees the process's environment, as a native program
// does (emscripten otherwise gives a program a small environment of its own).
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  if (typeof ENV != "undefined") Object.assign(ENV, process.env);
});
