% Times vesk's column utilities against Octave's fastest built-in for the
% same result, side by side in one run, and prints the ratios.
%   octave --no-gui --norc --quiet --no-history bench/octave/signal_bench.m [TOOLBOX_DIR]
% Each figure is the best of several runs; run it with and without
% GLIBC_TUNABLES=glibc.malloc.hugetlb=1 in the environment to see what the
% host's first touch of a large result costs. The built-ins run as Octave sets
% them up (FFTW on fftw('threads') threads), vesk on every core and on one.
1;

function t = best_time(f, runs)
  t = Inf;
  for r = 1:runs
    tic;
    f();
    t = min(t, toc);
  end
end

% In place into a target of its own: a handle that captured T would hold
% its storage, and the plug-in refuses a shared target.
function t = best_in_place(colfilt, X, h, cores, L, runs)
  T = zeros(L, columns(X));
  t = Inf;
  for r = 1:runs
    tic;
    if colfilt
      colfilt_mt(X, h, cores, T, '=');
    else
      specfilt_mt(X, h, cores, T, '=');
    end
    t = min(t, toc);
  end
end

function row(name, vesk, yard, yard_name)
  printf('  %-42s %9.4f s   %-30s %9.4f s   ratio %6.2f\n', name, vesk, yard_name, yard, yard / vesk);
end

args = argv();
if numel(args) >= 1
  toolbox = args{1};
else
  toolbox = fullfile(fileparts(mfilename('fullpath')), '..', '..', 'build', 'toolbox', 'octave');
end
addpath(toolbox);
cores = nproc();
runs = 5;
[~, load_text] = system('cat /proc/loadavg');
printf('vesk signal benchmark: %d cores, fftw(''threads'') = %d, load %s', cores, fftw('threads'), load_text);
tunables = getenv('GLIBC_TUNABLES');
if isempty(strfind(tunables, 'glibc.malloc.hugetlb=1'))
  printf('  large matrices on 4 kB pages (start with GLIBC_TUNABLES=glibc.malloc.hugetlb=1 for huge pages)\n');
else
  printf('  large matrices on huge pages (GLIBC_TUNABLES=%s)\n', tunables);
end
printf('  (ratio = built-in time / vesk time)\n');

randn('seed', 1);
X = randn(4096, 1024);
for K = [65 1025]
  h = randn(K, 1);
  L = 4096 + K - 1;
  printf('\n4096 x 1024 data, %d-tap filter (L = %d)\n', K, L);
  t_conv2 = best_time(@() conv2(X, h), max(2, runs - 2 * (K > 100)));
  Xp = [X; zeros(K - 1, 1024)];
  t_fftfilt = best_time(@() fftfilt(h, Xp), 3);
  t_fft = best_time(@() real(ifft(fft(X, L) .* fft(h, L))), runs);
  fftw('threads', 1);
  t_fft_one = best_time(@() real(ifft(fft(X, L) .* fft(h, L))), 3);
  fftw('threads', cores);
  t_builtin_fft = min(t_fftfilt, t_fft);
  t_col = best_time(@() colfilt_mt(X, h, cores), runs);
  t_col_one = best_time(@() colfilt_mt(X, h, 1), max(2, runs - 2 * (K > 100)));
  t_col_in = best_in_place(true, X, h, cores, L, runs);
  t_spec = best_time(@() specfilt_mt(X, h, cores), runs);
  t_spec_one = best_time(@() specfilt_mt(X, h, 1), runs);
  t_spec_in = best_in_place(false, X, h, cores, L, runs);
  row(sprintf('colfilt_mt, %d threads', cores), t_col, t_conv2, 'conv2(X, h)');
  row('colfilt_mt, 1 thread', t_col_one, t_conv2, 'conv2(X, h)');
  row(sprintf('colfilt_mt in place, %d threads', cores), t_col_in, t_conv2, 'conv2(X, h)');
  printf('  %-42s %9.4f s   %-30s %9.4f s\n', 'built-ins:', t_fftfilt, 'fftfilt(h, [X; 0])', t_fft);
  printf('  %-42s %9.4f s\n', 'real(ifft(fft .* fft)) with fftw threads 1', t_fft_one);
  row(sprintf('specfilt_mt, %d threads', cores), t_spec, t_builtin_fft, 'faster of fftfilt, ifft(fft.*fft)');
  row('specfilt_mt, 1 thread', t_spec_one, t_builtin_fft, 'faster of fftfilt, ifft(fft.*fft)');
  row(sprintf('specfilt_mt in place, %d threads', cores), t_spec_in, t_builtin_fft, 'faster of fftfilt, ifft(fft.*fft)');
end
clear X Xp T

printf('\n2048 x 256 x 16 pages, 257-tap filters (L = 2304)\n');
Xs = randn(2048, 256, 16);
Hs = randn(257, 16);
L = 2304;
t_sum_oct = best_time(@() real(ifft(sum(fft(Xs, L) .* reshape(fft(Hs, L), L, 1, 16), 3))), runs);
t_sum = best_time(@() specfilt_sum_mt(Xs, Hs, cores), runs);
t_sum_one = best_time(@() specfilt_sum_mt(Xs, Hs, 1), runs);
row(sprintf('specfilt_sum_mt, %d threads', cores), t_sum, t_sum_oct, 'ifft(sum(fft .* fft, 3))');
row('specfilt_sum_mt, 1 thread', t_sum_one, t_sum_oct, 'ifft(sum(fft .* fft, 3))');
clear Xs Hs

printf('\n8000 x 8000 block into an 8192 x 8192 matrix\n');
A = zeros(8192);
B = randn(8000);
t_index = Inf;
t_put = Inf;
for r = 1:runs
  tic; A(1:8000, 1:8000) = B; t_index = min(t_index, toc);
  tic; blockput_mt(A, [1 8000], [1 8000], B, cores); t_put = min(t_put, toc);
end
row(sprintf('blockput_mt, %d threads', cores), t_put, t_index, 'A(1:8000, 1:8000) = B');
[~, load_text] = system('cat /proc/loadavg');
printf('\nload at the end: %s', load_text);
