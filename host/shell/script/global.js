// The shell's script interface: window.__ORVANE__ lets page script call host commands.
// Calls leave this document as "orvane:call" events; the shell's bridge takes them to the
// host, which checks each against the permission set, and answers with "orvane:reply".
(function () {
  'use strict';
  if (Object.prototype.hasOwnProperty.call(window, '__ORVANE__')) return;

  var pending = new Map();
  var listeners = new Map();
  var nextCall = 1;

  function fail(message) {
    var error = new Error(message);
    error.name = 'OrvaneError';
    return error;
  }

  window.addEventListener('orvane:reply', function (event) {
    var detail = event.detail;
    if (!detail || typeof detail.id !== 'number' || !pending.has(detail.id)) return;
    var call = pending.get(detail.id);
    pending.delete(detail.id);
    var reply;
    try {
      reply = JSON.parse(detail.reply);
    } catch (e) {
      call.reject(fail('the shell sent an unreadable reply'));
      return;
    }
    if (reply && reply.ok === true) call.resolve(reply.value);
    else call.reject(fail(reply && typeof reply.error === 'string' ? reply.error : 'the call failed'));
  });

  window.addEventListener('orvane:event', function (event) {
    var detail = event.detail;
    if (!detail) return;
    var handler = listeners.get(detail.handler);
    if (handler) handler({ event: detail.event, payload: detail.payload, id: detail.handler });
  });

  // Calls "<plugin>/<command>" with an object of arguments; resolves with its value.
  function invoke(plugin, command, args) {
    return new Promise(function (resolve, reject) {
      if (typeof plugin !== 'string' || typeof command !== 'string') {
        reject(fail('plugin and command must be texts'));
        return;
      }
      var text;
      try {
        text = JSON.stringify(args === undefined ? {} : args);
      } catch (e) {
        reject(fail('the arguments cannot be sent: ' + e.message));
        return;
      }
      var id = nextCall++;
      pending.set(id, { resolve: resolve, reject: reject });
      window.dispatchEvent(new CustomEvent('orvane:call', {
        detail: { id: id, cmd: plugin + '/' + command, args: text }
      }));
    });
  }

  // Resolves with a function that ends the subscription.
  function listen(event, handler) {
    if (typeof handler !== 'function') return Promise.reject(fail('the handler must be a function'));
    return invoke('event', 'subscribe', { event: event }).then(function (id) {
      listeners.set(id, handler);
      return function unlisten() {
        listeners.delete(id);
        return invoke('event', 'unsubscribe', { id: id });
      };
    });
  }

  function emit(event, payload) {
    return invoke('event', 'broadcast', { event: event, payload: payload === undefined ? null : payload });
  }

  function emitTo(target, event, payload) {
    return invoke('event', 'send-to', {
      target: target, event: event, payload: payload === undefined ? null : payload
    });
  }

  Object.defineProperty(window, '__ORVANE__', {
    value: Object.freeze({ invoke: invoke, listen: listen, emit: emit, emitTo: emitTo }),
    enumerable: false,
    configurable: false,
    writable: false
  });
})();
