// The shell's script interface, exposed on the page window before the page's own scripts run.
Object.defineProperty(window, "__ORVANE__", {
  value: Object.freeze({}),
  enumerable: false,
  configurable: false,
  writable: false,
});
