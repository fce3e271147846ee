! A Fortran program calling the orientation library through the installed interface
! block (orientation/orientation.inc).
! A 3x3 Fortran array has the library's storage order, so g(i,j) is element (i,j).
program fortran_caller
  use, intrinsic :: iso_c_binding, only: c_float, c_int, c_signed_char, c_loc, c_null_ptr
  implicit none

  include 'orientation/orientation.inc'

  real(c_float), parameter :: pi = 3.1415927_c_float
  real(c_float), parameter :: tol = 1.0e-6_c_float
  real(c_float) :: degrees(3), radians(3), g(3, 3)
  real(c_float) :: table(216), e1(3), e2(3), axis(3), angle
  integer(c_int) :: count, status
  real(c_float), target :: q(4, 2), w(2), angles(2), axes(3, 2), mean(4), spread
  integer(c_signed_char) :: below(2)
  real(c_float) :: p1(4, 2), p2(4, 2), deviation(3)
  integer(c_int) :: sigma(3)

  degrees = [90.0_c_float, 180.0_c_float, 0.0_c_float]
  call dtorad3(degrees, radians)
  if (abs(radians(1) - pi / 2) > tol .or. abs(radians(2) - pi) > tol .or. abs(radians(3)) > tol) then
    print *, "FAILED: dtorad3 gave", radians
    error stop 1
  end if

  ! phi1 = 90 degrees, Phi = 180 degrees: the first crystal axis is the sample's
  ! second, the second crystal axis is the sample's first, the third is reversed.
  call etog(radians, g)
  if (abs(g(1, 2) - 1) > tol .or. abs(g(2, 1) - 1) > tol .or. abs(g(3, 3) + 1) > tol &
      .or. abs(g(1, 1)) > tol .or. abs(g(2, 2)) > tol) then
    print *, "FAILED: etog gave", g
    error stop 1
  end if

  ! A scalar passed by value: the cubic operators' count reaches disg. Adding 90 degrees
  ! to phi2 turns the crystal frame about its own third axis, a cubic symmetry operator:
  ! the two orientations are the same.
  count = 0
  call get_symop(orientation_class_cubic, table, count)
  if (count /= 24) then
    print *, "FAILED: get_symop gave count", count
    error stop 1
  end if
  e1 = [0.3_c_float, 0.4_c_float, 0.5_c_float]
  e2 = [0.3_c_float, 0.4_c_float, 0.5_c_float + pi / 2]
  call disg(table, count, e1, e2, g, axis, angle)
  if (abs(angle) > 1.0e-3_c_float) then
    print *, "FAILED: disg gave angle", angle
    error stop 1
  end if

  ! The same pair through disorientation: the class code by value, the status back.
  call disorientation(orientation_class_cubic, e1, e2, g, axis, angle, status)
  if (status /= 0 .or. abs(angle) > 1.0e-5_c_float) then
    print *, "FAILED: disorientation gave", status, angle
    error stop 1
  end if
  ! A quarter turn about the third axis seen from the orthorhombic class: 90 degrees
  ! about [001], the corner of its triangle.
  e2 = [0.3_c_float + pi / 2, 0.0_c_float, 0.0_c_float]
  e1 = [0.3_c_float, 0.0_c_float, 0.0_c_float]
  call disorientation(orientation_class_orthorhombic, e1, e2, g, axis, angle, status)
  if (status /= 0 .or. abs(angle - pi / 2) > 1.0e-5_c_float &
      .or. abs(axis(3) - 1) > 1.0e-5_c_float) then
    print *, "FAILED: disorientation gave", status, angle, axis
    error stop 1
  end if
  call disorientation(orientation_class_count + 1, e1, e2, g, axis, angle, status)
  if (status == 0) then
    print *, "FAILED: disorientation accepted class code 12"
    error stop 1
  end if

  ! The whole-map routines: two orientations as quaternions, 90 degrees apart about the
  ! third axis, which the cubic class sees as one orientation.
  call etoq([0.3_c_float, 0.4_c_float, 0.5_c_float], q(:, 1))
  call etoq([0.3_c_float, 0.4_c_float, 0.5_c_float + pi / 2], q(:, 2))
  call disorientations(orientation_class_cubic, 2_c_int, q, q(:, [2, 2]), angles, c_loc(axes), &
                       status)
  if (status /= 0 .or. abs(angles(1)) > 1.0e-5_c_float .or. angles(2) /= 0) then
    print *, "FAILED: disorientations gave", status, angles
    error stop 1
  end if
  call disorientations(orientation_class_orthorhombic, 1_c_int, q, q(:, 2), angles, c_null_ptr, &
                       status)
  if (status /= 0 .or. abs(angles(1) - pi / 2) > 1.0e-5_c_float) then
    print *, "FAILED: orthorhombic disorientations gave", status, angles
    error stop 1
  end if
  call disorientations_below(orientation_class_orthorhombic, 1_c_int, q, q(:, 2), 0.1_c_float, &
                             below, status)
  if (status /= 0 .or. below(1) /= 0) then
    print *, "FAILED: disorientations_below gave", status, below
    error stop 1
  end if
  w = [1.0_c_float, 2.0_c_float]
  call mean_orientation(orientation_class_cubic, 2_c_int, q, c_loc(w), mean, c_loc(spread), &
                        status)
  if (status /= 0 .or. spread > 1.0e-5_c_float .or. mean(1) < 0) then
    print *, "FAILED: mean_orientation gave", status, mean, spread
    error stop 1
  end if
  call mean_orientation(orientation_class_cubic, 0_c_int, q, c_null_ptr, mean, c_null_ptr, status)
  if (status /= 1) then
    print *, "FAILED: mean_orientation accepted n = 0"
    error stop 1
  end if

  ! csl_sigmas: 60 degrees about [111] is Sigma 3; 45 degrees about [100] is 1.40 degrees
  ! from Sigma 29a, inside Brandon's limit and outside Palumbo-Aust's. Nothing past n.
  p1 = reshape([1, 0, 0, 0, 1, 0, 0, 0], [4, 2])
  p2(:, 1) = [0.8660254_c_float, 0.28867513_c_float, 0.28867513_c_float, 0.28867513_c_float]
  p2(:, 2) = [0.9238795_c_float, 0.38268343_c_float, 0.0_c_float, 0.0_c_float]
  sigma = -1
  deviation = -1
  call csl_sigmas(orientation_csl_brandon, 29_c_int, 2_c_int, p1, p2, sigma, deviation, status)
  if (status /= 0 .or. any(sigma /= [3, 29, -1]) .or. abs(deviation(1)) > 1.0e-4_c_float &
      .or. abs(deviation(2) - 1.3972_c_float) > 1.0e-3_c_float .or. deviation(3) /= -1) then
    print *, "FAILED: csl_sigmas gave", status, sigma, deviation
    error stop 1
  end if
  call csl_sigmas(orientation_csl_palumbo_aust, 29_c_int, 2_c_int, p1, p2, sigma, deviation, &
                  status)
  if (status /= 0 .or. sigma(1) /= 3 .or. sigma(2) /= 0 .or. deviation(2) == deviation(2)) then
    print *, "FAILED: csl_sigmas by Palumbo-Aust gave", status, sigma, deviation
    error stop 1
  end if
  call csl_sigmas(orientation_csl_brandon, 30_c_int, 2_c_int, p1, p2, sigma, deviation, status)
  if (status /= 1) then
    print *, "FAILED: csl_sigmas accepted max_sigma 30"
    error stop 1
  end if

  print *, "all checks passed"
end program fortran_caller
