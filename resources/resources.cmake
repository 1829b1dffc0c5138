# Pictures and fonts embedded in the module (the framework's binary data).
# Nothing yet.
