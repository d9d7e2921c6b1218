function ok = run_check (name, fn)
  % Runs fn and prints one line of its outcome: "ok     NAME", or
  % "FAILED NAME" with the error's message below it. ok is false when fn
  % raised an error. Shared by the checks of this folder that run as
  % programs (examples_check.m, package_check.m).
  try
    fn ();
    printf ('ok     %s\n', name);
    ok = true;
  catch err
    printf ('FAILED %s\n       %s\n', name, strrep (err.message, "\n", "\n       "));
    ok = false;
  end
  fflush (stdout);
end
